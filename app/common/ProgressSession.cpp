/*
 * Ties one operation to a progress window: construction disables the main window, shows the dialog
 * and makes it the global progress state's target; destruction ends that state first, then
 * re-enables and raises the main window.
 */
#include "app/common/ProgressSession.h"

#include "app/progress/ProgressState.h"

namespace tonaro {

CProgressSession::CProgressSession(QWidget* mainWindow, const QString& title)
    : mainWindow_(mainWindow), dialog_(0, kProgressTop, mainWindow) {
    disabled_.emplace(mainWindow);
    dialog_.Create(title);
    CProgressState& progress = CProgressState::Global();
    progress.EndProgress();
    progress.BeginProgress(&dialog_, &CProgressDlg::PositionCallback, 0, kProgressTop);
}

CProgressSession::~CProgressSession() {
    CProgressState::Global().EndProgress();
    disabled_.reset();
    if (mainWindow_) {
        mainWindow_->raise();
        mainWindow_->activateWindow();
    }
}

}  // namespace tonaro
