/*
 * Carries out the main window's help commands over one CHelpService, and creates the
 * click-for-help mode the first time it is needed. F1 and the mode's own F1 both take their topic
 * from FocusTopic, which counts the focused widget only if it lies in the main window.
 */
#include "app/help/MainWindowHelp.h"

#include <QApplication>
#include <QMainWindow>

#include "app/help/HelpHost.h"
#include "app/help/HelpMode.h"
#include "app/help/MainWindowHitTest.h"

namespace tonaro {

CMainWindowHelp::CMainWindowHelp(CHelpHost& host) : host_(host), service_(host) {}

CMainWindowHelp::~CMainWindowHelp() = default;

void CMainWindowHelp::ShowContents() {
    service_.ShowContents();
}

void CMainWindowHelp::ShowFocusTopic() {
    service_.ShowTopic(FocusTopic());
}

void CMainWindowHelp::EnterMode() {
    if (!mode_) {
        mode_ = std::make_unique<CHelpMode>(
            host_.Frame(), [this](QPoint point) { return service_.MainWindowTopicAt(point); },
            [this] { return FocusTopic(); });
    }
    mode_->Enter();
}

bool CMainWindowHelp::InHelpMode() const {
    return mode_ && mode_->IsActive();
}

uint32_t CMainWindowHelp::FocusTopic() const {
    const QWidget* focus = QApplication::focusWidget();
    // Focus in a dialog or in no widget gives kHelpNothing, which the topic table maps to the
    // general window page.
    return CMainWindowHitTest::ControlHelpId(focus && focus->window() == &host_.Frame() ? focus : nullptr);
}

}  // namespace tonaro
