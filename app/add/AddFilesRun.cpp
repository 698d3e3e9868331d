#include "app/add/AddFilesRun.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QWidget>

#include "app/common/DisabledWindow.h"
#include "app/common/ModalSeams.h"
#include "app/common/ProgressWindowSession.h"
#include "app/common/StringTable.h"
#include "audio/MulDiv.h"
#include "audio/ProgressState.h"
#include "palm/EntryLoader.h"
#include "palm/SoundFolder.h"

namespace tonaro {

namespace {

// Folder entries walked between two looks at the progress window.
constexpr int kEntriesBetweenPumps = 64;

QString UnreadableLine(const QString& title, const QString& reason) {
    return LoadStr(TemplateText::kUnreadableLine).arg(title, reason);
}

// The reason in the user's words: the system's message, or ours for what it has no errno for.
QString ReadFailureText(const EntryLoad& load) {
    if (load.status == EntryLoadStatus::kNotRegularFile) return LoadStr(TemplateText::kNotRegularFile);
    return QString::fromStdString(ReadFailureReason(load));
}

QString FolderFailureText(const SoundFolderListing& listing) {
    if (listing.systemError == 0) return LoadStr(TemplateText::kNoSoundFilesInFolder);
    return QString::fromStdString(FolderFailureReason(listing));
}

// The pending paths with each folder replaced by its sound files; false when the user cancelled.
bool ExpandFolders(const QStringList& pending, CProgressDlg& dialog, QStringList& files, AddFailures& failures) {
    CProgressState& progress = CProgressState::Global();
    for (const QString& path : pending) {
        const std::string native = QFile::encodeName(path).toStdString();
        if (!IsFolder(native)) {
            files.push_back(path);
            continue;
        }
        dialog.SetCurrentText(DisplayTitle(path));
        int entries = 0;
        const SoundFolderListing listing = ListSoundFiles(native, [&] {
            if (++entries % kEntriesBetweenPumps == 0) dialog.PumpMessages();
            return !progress.IsCancelled();
        });
        if (listing.stopped) return false;
        if (listing.files.empty())
            failures.unreadable.push_back(UnreadableLine(DisplayTitle(path), FolderFailureText(listing)));
        for (const std::string& file : listing.files)
            files.push_back(QFile::decodeName(QByteArray::fromStdString(file)));
    }
    return true;
}

}  // namespace

QString DisplayTitle(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? QDir::toNativeSeparators(path) : name;
}

QStringList DisplayTitles(const QStringList& paths) {
    QHash<QString, int> uses;
    for (const QString& path : paths) ++uses[DisplayTitle(path)];
    QStringList titles;
    for (const QString& path : paths) {
        const QString title = DisplayTitle(path);
        titles.push_back(uses[title] < 2 ? title
                                         : LoadStr(TemplateText::kNameInFolder)
                                               .arg(title, QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
    }
    return titles;
}

void ReadPendingFiles(CAddFilesTarget& target, const QStringList& pending, AddFailures& failures) {
    QWidget* mainWindow = target.MainWindow();
    CProgressWindowSession session(mainWindow, LoadStr(kIdsAdding));
    CSuspendedRedraw redraw(target.ListWidget());
    CProgressDlg& dialog = session.Dialog();
    CProgressState& progress = CProgressState::Global();
    QStringList files;
    if (!ExpandFolders(pending, dialog, files, failures)) return;
    const QStringList titles = DisplayTitles(files);
    const auto [low, high] = progress.GetProgressRange();
    const int32_t count = int32_t(files.size());
    for (int32_t i = 0; i < count && !progress.IsCancelled(); ++i) {
        progress.SetProgressRange(low + MulDiv(high - low, i, count), low + MulDiv(high - low, i + 1, count));
        dialog.PumpMessages();
        if (progress.IsCancelled()) break;
        const QString& title = titles[i];
        dialog.SetCurrentText(title);
        EntryLoad load = LoadEntry(QFile::encodeName(files[i]).toStdString());
        if (load.status == EntryLoadStatus::kCancelled) break;
        switch (load.status) {
            case EntryLoadStatus::kLoaded:
                if (!target.AddRow(load.row)) failures.duplicates.push_back(title);
                break;
            case EntryLoadStatus::kNoMemory:
                CModalSeams::ShowMessage(mainWindow, CModalSeams::Icon::Error, LoadStr(kIdsWarning),
                                         LoadStr(kIdsNoMemory));
                break;
            case EntryLoadStatus::kCannotOpen:
            case EntryLoadStatus::kNotRegularFile:
                failures.unreadable.push_back(UnreadableLine(title, ReadFailureText(load)));
                break;
            default:
                failures.unsupported.push_back(title);
                break;
        }
        progress.ReportProgress(CProgressState::kPercent, 100);
    }
}

}  // namespace tonaro
