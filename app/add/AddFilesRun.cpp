#include "app/add/AddFilesRun.h"

#include <QFileInfo>
#include <QWidget>

#include "app/common/DisabledWindow.h"
#include "app/common/ModalSeams.h"
#include "app/common/ProgressWindowSession.h"
#include "app/common/StringTable.h"
#include "audio/MulDiv.h"
#include "audio/ProgressState.h"
#include "palm/EntryLoader.h"

namespace tonaro {

QString DisplayTitle(const QString& path) {
    return QFileInfo(path).fileName();
}

void ReadPendingFiles(CAddFilesTarget& target, const QStringList& pending, QStringList& unsupported,
                      QStringList& duplicates) {
    QWidget* mainWindow = target.MainWindow();
    CProgressWindowSession session(mainWindow, LoadStr(kIdsAdding));
    CSuspendedRedraw redraw(target.ListWidget());
    CProgressDlg& dialog = session.Dialog();
    CProgressState& progress = CProgressState::Global();
    const auto [low, high] = progress.GetProgressRange();
    const int32_t count = int32_t(pending.size());
    for (int32_t i = 0; i < count && !progress.IsCancelled(); ++i) {
        progress.SetProgressRange(low + MulDiv(high - low, i, count), low + MulDiv(high - low, i + 1, count));
        dialog.PumpMessages();
        if (progress.IsCancelled()) break;
        const QString& path = pending[i];
        const QString title = DisplayTitle(path);
        dialog.SetCurrentText(title);
        EntryLoad load = LoadEntry(path.toStdString());
        if (load.status == EntryLoadStatus::kCancelled) break;
        switch (load.status) {
            case EntryLoadStatus::kLoaded:
                if (!target.AddRow(load.row)) duplicates.push_back(title);
                break;
            case EntryLoadStatus::kNoMemory:
                CModalSeams::ShowMessage(mainWindow, CModalSeams::Icon::Error, LoadStr(kIdsWarning),
                                         LoadStr(kIdsNoMemory));
                break;
            default:
                unsupported.push_back(title);
                break;
        }
        progress.ReportProgress(CProgressState::kPercent, 100);
    }
}

}  // namespace tonaro
