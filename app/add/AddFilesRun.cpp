/*
 * Reads a batch of pending paths into the target list behind a progress window. ExpandFolders
 * first replaces each folder with its sound files and skips files the batch already names.
 * DisplayTitles then gives every entry a warning title, and ReadPendingFiles loads the entries one
 * by one. Each entry gets its own slice of the progress range, and each failure goes into the
 * matching list of AddFailures. Cancel is checked around every message pump, so a click stops the
 * batch between files, during a folder walk, or inside a load.
 */
#include "app/add/AddFilesRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QWidget>
#include <vector>

#include "app/add/DatabaseRefusalText.h"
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

// Fills the template with the title, then the reason.
QString UnreadableLine(const QString& title, const QString& reason) {
    return LoadStr(TemplateText::kUnreadableLine).arg(title, reason);
}

// The reason in the user's words: the system's message, or ours for what it has no errno for.
QString ReadFailureText(const EntriesLoad& load) {
    if (load.status == EntryLoadStatus::kNotRegularFile) return LoadStr(TemplateText::kNotRegularFile);
    return QString::fromStdString(ReadFailureReason(load));
}

QString FolderFailureText(const SoundFolderListing& listing) {
    // A walk that ran without a system error but found nothing gets our own text instead of a
    // system message.
    if (listing.systemError == 0) return LoadStr(TemplateText::kNoSoundFilesInFolder);
    return QString::fromStdString(FolderFailureReason(listing));
}

// One file of the batch, or a folder that gave none, with the reason.
struct BatchEntry {
    // Empty for an ordinary file; when set, `path` is the folder and there is nothing to load.
    QString path;
    QString folderFailure;
};

// The pending paths with each folder replaced by its sound files, in the order given; a folder's
// file that the batch names already is read once. False when the user cancelled.
bool ExpandFolders(const QStringList& pending, CProgressDlg& dialog, std::vector<BatchEntry>& entries) {
    CProgressState& progress = CProgressState::Global();
    QSet<QString> named;
    // Both sides are compared as absolute paths, so "x.mid" and "/dir/x.mid" count as the same
    // file.
    for (const QString& path : pending) named.insert(QFileInfo(path).absoluteFilePath());
    for (const QString& path : pending) {
        const std::string native = QFile::encodeName(path).toStdString();
        if (!IsFolder(native)) {
            entries.push_back({path, {}});
            continue;
        }
        dialog.SetCurrentText(DisplayTitle(path));
        int walked = 0;
        // The callback runs once per walked entry and pumps messages on every 64th. Returning
        // false ends the walk with `stopped` set.
        const SoundFolderListing listing = ListSoundFiles(native, [&] {
            if (++walked % kEntriesBetweenPumps == 0) dialog.PumpMessages();
            return !progress.IsCancelled();
        });
        // A cancelled walk abandons the whole batch before any file is loaded.
        if (listing.stopped) return false;
        if (listing.files.empty()) entries.push_back({path, FolderFailureText(listing)});
        for (const std::string& file : listing.files) {
            const QString found = QFile::decodeName(QByteArray::fromStdString(file));
            // A file named directly keeps its own place in the batch, so its copy from the folder
            // is skipped.
            if (!named.contains(QFileInfo(found).absoluteFilePath())) entries.push_back({found, {}});
        }
    }
    return true;
}

}  // namespace

QString DisplayTitle(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    // A path with no file name, such as one ending in a separator, is shown whole in native form.
    return name.isEmpty() ? QDir::toNativeSeparators(path) : name;
}

QStringList DisplayTitles(const QStringList& paths) {
    // A title shared by files of different folders gets its folder; one file named twice does not.
    QHash<QString, QSet<QString>> folders;
    // Collects, for each title, the set of distinct folders that hold it. For example, "/a/x.mid"
    // and "/b/x.mid" give x.mid two folders, so both get the folder text; "/a/x.mid" named twice
    // gives one folder, so it keeps the plain title.
    for (const QString& path : paths) folders[DisplayTitle(path)].insert(QFileInfo(path).absolutePath());
    QStringList titles;
    for (const QString& path : paths) {
        const QString title = DisplayTitle(path);
        titles.push_back(folders[title].size() < 2 ? title
                                         : LoadStr(TemplateText::kNameInFolder)
                                               .arg(title, QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
    }
    return titles;
}

void ReadPendingFiles(CAddFilesTarget& target, const QStringList& pending, AddFailures& failures) {
    QWidget* mainWindow = target.MainWindow();
    // The session and the suspended redraw last the whole function, so every return and break
    // below ends them too.
    CProgressWindowSession session(mainWindow, LoadStr(kIdsAdding));
    CSuspendedRedraw redraw(target.ListWidget());
    CProgressDlg& dialog = session.Dialog();
    CProgressState& progress = CProgressState::Global();
    std::vector<BatchEntry> entries;
    if (!ExpandFolders(pending, dialog, entries)) return;
    QStringList paths;
    for (const BatchEntry& entry : entries) paths.push_back(entry.path);
    const QStringList titles = DisplayTitles(paths);
    // Each entry gets an equal share of the caller's range. With 0..100 and 4 entries, entry 1
    // reports within 25..50.
    const auto [low, high] = progress.GetProgressRange();
    const int32_t count = int32_t(entries.size());
    for (int32_t i = 0; i < count && !progress.IsCancelled(); ++i) {
        progress.SetProgressRange(low + MulDiv(high - low, i, count), low + MulDiv(high - low, i + 1, count));
        dialog.PumpMessages();
        // The pump may have delivered a Cancel click, so the check is repeated before the next
        // file starts.
        if (progress.IsCancelled()) break;
        const QString& title = titles[i];
        if (!entries[i].folderFailure.isEmpty()) {
            failures.unreadable.push_back(UnreadableLine(title, entries[i].folderFailure));
            // A folder that gave no files still fills its slice, so the bar keeps moving.
            progress.ReportProgress(CProgressState::kPercent, 100);
            continue;
        }
        dialog.SetCurrentText(title);
        EntriesLoad load = LoadEntries(QFile::encodeName(paths[i]).toStdString());
        // A cancel inside the load stops the batch; rows added earlier stay in the list.
        if (load.status == EntryLoadStatus::kCancelled) break;
        switch (load.status) {
            case EntryLoadStatus::kLoaded: {
                // A database's sounds that are listed already name the database once.
                bool refused = false;
                // Every row is offered even after one is refused. One refusal is enough to list
                // the database's title once as a duplicate. A refused row stays in `load.rows` and
                // goes with `load`.
                for (std::unique_ptr<CAudioRow>& row : load.rows) refused |= !target.AddRow(row);
                if (refused) failures.duplicates.push_back(title);
                break;
            }
            case EntryLoadStatus::kNoMemory:
                // Running out of memory is shown at once rather than listed, and the batch goes on
                // with the next file.
                CModalSeams::ShowMessage(mainWindow, CModalSeams::Icon::Error, LoadStr(kIdsWarning),
                                         LoadStr(kIdsNoMemory));
                break;
            case EntryLoadStatus::kCannotOpen:
            case EntryLoadStatus::kNotRegularFile:
                failures.unreadable.push_back(UnreadableLine(title, ReadFailureText(load)));
                break;
            case EntryLoadStatus::kNotSoundDatabase:
                failures.refused.push_back(UnreadableLine(title, DatabaseRefusalText(ReadFailureReason(load))));
                break;
            case EntryLoadStatus::kRateTooLow:
                failures.rateTooLow.push_back(
                    UnreadableLine(title, LoadStr(TemplateText::kRateTooLowLine).arg(load.sourceRate)));
                break;
            // Every other status is reported as a file neither loader takes.
            default:
                failures.unsupported.push_back(title);
                break;
        }
        progress.ReportProgress(CProgressState::kPercent, 100);
    }
}

}  // namespace tonaro
