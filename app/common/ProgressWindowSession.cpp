#include "app/common/ProgressWindowSession.h"

namespace tonaro {

CProgressWindowSession::CProgressWindowSession(QWidget* mainWindow, const QString& title)
    : mainWindow_(mainWindow), dialog_(0, CProgressSession::kProgressTop, mainWindow) {
    disabled_.emplace(mainWindow);
    dialog_.Create(title);
    progress_.emplace(&dialog_, &CProgressDlg::PositionCallback);
}

CProgressWindowSession::~CProgressWindowSession() {
    // The state lets go of the progress window before the main window comes back.
    progress_.reset();
    disabled_.reset();
    if (mainWindow_) {
        mainWindow_->raise();
        mainWindow_->activateWindow();
    }
}

}  // namespace tonaro
