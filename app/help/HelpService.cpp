#include "app/help/HelpService.h"

#include <QApplication>
#include <QMainWindow>
#include <QScreen>

#include "app/common/ResourceIds.h"
#include "app/common/TonaroDialog.h"
#include "app/help/DialogHelp.h"
#include "app/help/HelpHost.h"
#include "app/help/HelpTopics.h"
#include "app/help/HelpWindow.h"
#include "app/help/MainWindowHitTest.h"

namespace tonaro {

namespace {

CHelpService* current = nullptr;

// Puts the help window to the right of the main window when the screen has room for it there.
void PlaceBeside(QWidget& window, const QWidget& frame) {
    const QScreen* screen = frame.screen();
    const QRect beside(frame.frameGeometry().topRight() + QPoint(1, 0), window.frameGeometry().size());
    if (screen && screen->availableGeometry().contains(beside)) window.move(beside.topLeft());
}

}  // namespace

CHelpService::CHelpService(CHelpHost& host) : host_(host) {
    current = this;
    // From now on every dialog answers F1 and Shift+F1, also after this service is gone.
    CTonaroDialog::SetHelpHook(&CDialogHelp::Attach);
}

CHelpService::~CHelpService() {
    if (current == this) current = nullptr;
}

CHelpService* CHelpService::Current() {
    return current;
}

void CHelpService::ShowCurrent(uint32_t helpId) {
    if (current) current->ShowTopic(helpId);
}

void CHelpService::ShowTopic(uint32_t helpId) {
    if (helpId == ids::kHelpMaximizeBox && host_.Frame().isMaximized()) helpId = ids::kHelpRestoreBox;
    OpenWindow().ShowPage(CHelpTopics::Url(helpId).value_or(CHelpTopics::ContentsUrl()));
}

void CHelpService::ShowContents() {
    OpenWindow().ShowPage(CHelpTopics::ContentsUrl());
}

std::optional<uint32_t> CHelpService::MainWindowTopicAt(QPoint point) const {
    if (QApplication::topLevelAt(point) != &host_.Frame()) return std::nullopt;
    return CMainWindowHitTest::HelpIdAt(host_.Frame(), point);
}

CHelpWindow& CHelpService::OpenWindow() {
    if (!window_) {
        window_ = std::make_unique<CHelpWindow>();
        if (host_.Frame().isVisible()) PlaceBeside(*window_, host_.Frame());
    }
    return *window_;
}

}  // namespace tonaro
