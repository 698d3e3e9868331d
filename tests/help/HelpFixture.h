#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "app/help/HelpService.h"
#include "app/help/HelpTopics.h"
#include "app/help/HelpWindow.h"
#include "gui/QtPrinters.h"
#include "gui/WaitUntil.h"
#include "help/FakeMainWindow.h"

namespace tonaro::test {

// A shown main window stand-in with the program's help; the help window opens only when a topic is
// asked for.
class HelpFixture : public ::testing::Test {
protected:
    void SetUp() override { ShowFrame(); }

    void ShowFrame(int initialMessage = kIdsIdleMessage) {
        frame_ = std::make_unique<CFakeMainWindow>(initialMessage);
        frame_->move(0, 0);
        frame_->show();
        frame_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_.get()));
        ASSERT_TRUE(WaitUntil([this] { return QApplication::activeWindow() == frame_.get(); }));
    }

    static CHelpService& Help() { return *CHelpService::Current(); }
    // The page the help window shows, empty while no help was opened. The window then moves off the
    // screen, where it covers nothing that a later click aims at.
    QUrl OpenedPage() {
        CHelpWindow* window = Help().Window();
        if (!window) return QUrl();
        window->move(0, window->screen()->geometry().bottom() + 100);
        return window->Source();
    }
    static QUrl PageOf(uint32_t helpId) { return CHelpTopics::Url(helpId).value_or(QUrl()); }

    static bool HelpCursorShown() {
        return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WhatsThisCursor;
    }
    static void ClickAt(QWidget& widget, QPoint pos = QPoint()) { QTest::mouseClick(&widget, Qt::LeftButton, {}, pos); }

    std::unique_ptr<CFakeMainWindow> frame_;
};

}  // namespace tonaro::test
