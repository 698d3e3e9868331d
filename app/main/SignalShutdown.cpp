#include "app/main/SignalShutdown.h"

#include <QApplication>
#include <QDialog>

#include "app/common/ProgressDlg.h"
#include "app/main/MainFrame.h"
#include "app/main/QuilletVw.h"
#include "audio/ProgressState.h"

namespace tonaro {

namespace {
// Each step waits for the program's loop to come round; a cancelled run ends after its current file.
constexpr int kStepIntervalMs = 20;
}  // namespace

CSignalShutdown::CSignalShutdown(CMainFrame& frame) : frame_(frame) {
    steps_.setInterval(kStepIntervalMs);
    connect(&steps_, &QTimer::timeout, this, &CSignalShutdown::Step);
}

void CSignalShutdown::Begin() {
    if (steps_.isActive() || done_) return;
    steps_.start();
    Step();
}

void CSignalShutdown::Step() {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        return;
    }
    CQuilletVw& view = frame_.View();
    const bool busy = view.IsReadingFiles() || view.IsWritingFiles();
    if (busy) CProgressState::Global().RequestCancel();
    // The progress window of the run stays until the run ends; any other modal window goes.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && !qobject_cast<CProgressDlg*>(modal)) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        return;
    }
    if (busy) return;
    steps_.stop();
    done_ = true;
    // The rows go with the window when the program ends.
    view.StopPreview();
    frame_.hide();
    Q_EMIT quitRequested();
}

}  // namespace tonaro
