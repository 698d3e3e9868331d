#include <QCursor>
#include <QSizeGrip>

#include "app/common/ResourceIds.h"
#include "app/help/MainWindowHitTest.h"
#include "help/HelpFixture.h"

namespace tonaro::test {
namespace {

using namespace ids;

struct ControlTopic {
    const char* objectName;
    uint32_t helpId;
};

constexpr ControlTopic kControlTopics[] = {
    {"addButton", kHelpAdd},
    {"deleteButton", kHelpDelete},
    {"renameButton", kHelpRename},
    {"adjustVolumeButton", kHelpAdjustVolume},
    {"adjustRateButton", kHelpAdjustRate},
    {"playButton", kHelpPlay},
    {"stopButton", kHelpStop},
    {"installButton", kHelpInstall},
    {"timeLabel", kHelpTimeLabel},
    {"audioList", kHelpList},
};

using MainWindowHelpTest = HelpFixture;

TEST_F(MainWindowHelpTest, ShiftF1ThenAClickOnAControlOpensItsPage) {
    for (const ControlTopic& control : kControlTopics) {
        SCOPED_TRACE(control.objectName);
        QTest::keyClick(frame_.get(), Qt::Key_F1, Qt::ShiftModifier);
        ASSERT_TRUE(frame_->Help().InHelpMode());
        EXPECT_EQ(frame_->StatusText(), "Select item to show help");
        EXPECT_TRUE(HelpCursorShown());

        ClickAt(*frame_->Control(control.objectName));
        EXPECT_FALSE(frame_->Help().InHelpMode());
        EXPECT_EQ(OpenedPage(), PageOf(control.helpId));
        EXPECT_EQ(frame_->StatusText(), "Press [F1] to show help");
        EXPECT_FALSE(HelpCursorShown());
        frame_->activateWindow();
    }
}

TEST_F(MainWindowHelpTest, AClickOnTheStatusBarOrBetweenControlsOpensTheirPages) {
    const struct {
        QWidget* widget;
        QPoint pos;
        uint32_t helpId;
    } cases[] = {
        {frame_->statusBar(), QPoint(5, 5), kHelpStatusBar},
        {frame_->centralWidget(), QPoint(305, 5), kHelpNothing},
    };
    for (const auto& c : cases) {
        frame_->Help().EnterMode();
        ClickAt(*c.widget, c.pos);
        EXPECT_EQ(OpenedPage(), PageOf(c.helpId));
    }
}

TEST_F(MainWindowHelpTest, EscapeLeavesTheModeWithoutHelpAndOtherKeysAreSwallowed) {
    QWidget* list = frame_->Control("audioList");
    list->setFocus();
    QTest::keyClick(frame_.get(), Qt::Key_F1, Qt::ShiftModifier);
    QTest::keyClick(list, Qt::Key_F1, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_A);
    QTest::mouseClick(list, Qt::RightButton);
    EXPECT_TRUE(frame_->Help().InHelpMode());
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(frame_->Help().InHelpMode());
    EXPECT_EQ(Help().Window(), nullptr);
    EXPECT_EQ(frame_->StatusText(), "Press [F1] to show help");
    EXPECT_FALSE(HelpCursorShown());
}

TEST_F(MainWindowHelpTest, F1OpensThePageOfTheFocusedControl) {
    const struct {
        QWidget* focus;
        uint32_t helpId;
    } cases[] = {
        {frame_->Control("addButton"), kHelpAdd},
        {frame_->Control("audioList"), kHelpList},
        {frame_->NameEditor(), kHelpList},
        {frame_->centralWidget(), kHelpNothing},
    };
    for (const auto& c : cases) {
        c.focus->show();
        c.focus->setFocusPolicy(Qt::StrongFocus);
        frame_->activateWindow();
        c.focus->setFocus();
        ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == c.focus; }));
        QTest::keyClick(c.focus, Qt::Key_F1);
        EXPECT_EQ(OpenedPage(), PageOf(c.helpId)) << c.focus->objectName().toStdString();
    }
}

TEST_F(MainWindowHelpTest, F1DuringTheModeOpensThePageOfTheFocusedControl) {
    frame_->Control("addButton")->setFocus();
    frame_->Help().EnterMode();
    QTest::keyClick(frame_->Control("addButton"), Qt::Key_F1);
    EXPECT_FALSE(frame_->Help().InHelpMode());
    EXPECT_EQ(OpenedPage(), PageOf(kHelpAdd));
}

TEST_F(MainWindowHelpTest, HelpContentsOpensTheContentsPage) {
    frame_->Help().ShowContents();
    EXPECT_EQ(OpenedPage(), CHelpTopics::ContentsUrl());
}

TEST_F(MainWindowHelpTest, LeavingTheModeRestoresTheSavedStatusMessage) {
    const struct {
        int shown;
        int restored;
    } cases[] = {{0, kIdsIdleMessage}, {kIdsIdleMessage, kIdsIdleMessage}, {kIdsPromptAdd, kIdsPromptAdd}};
    for (const auto& c : cases) {
        ShowFrame(c.shown);
        frame_->Help().EnterMode();
        EXPECT_EQ(frame_->StatusMessage(), kIdsHelpModeMessage);
        QTest::keyClick(frame_.get(), Qt::Key_Escape);
        EXPECT_EQ(frame_->StatusMessage(), c.restored) << c.shown;
    }
}

TEST_F(MainWindowHelpTest, TheSizeGripIsTheSizeBoxAndOffTheWindowIsNothing) {
    const QSizeGrip* grip = frame_->statusBar()->findChild<QSizeGrip*>();
    ASSERT_NE(grip, nullptr);
    EXPECT_EQ(CMainWindowHitTest::HelpIdAt(*frame_, grip->mapToGlobal(grip->rect().center())), kHelpSizeBox);
    EXPECT_EQ(CMainWindowHitTest::HelpIdAt(*frame_, frame_->frameGeometry().bottomRight() + QPoint(5, 5)),
              kHelpNothing);
}

TEST(MainWindowHitTest, NonClientPartsFollowTheFrameAroundTheClientArea) {
    // A frame with 4-pixel borders and a 20-pixel caption around a 200 x 100 client area at (104, 124).
    const QRect frame(100, 100, 208, 128);
    const QRect client(104, 124, 200, 100);
    const struct {
        QPoint point;
        uint32_t helpId;
    } cases[] = {
        {{150, 110}, kHelpNonClientBase + kHitCaption},
        {{300, 110}, kHelpNonClientBase + kHitCloseBox},
        {{270, 110}, kHelpMaximizeBox},
        {{250, 110}, kHelpNonClientBase + kHitMinimizeBox},
        {{230, 110}, kHelpNonClientBase + kHitCaption},
        {{150, 101}, kHelpSizeBox},
        {{101, 150}, kHelpSizeBox},
        {{306, 150}, kHelpSizeBox},
        {{150, 226}, kHelpSizeBox},
        {{306, 226}, kHelpSizeBox},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CMainWindowHitTest::NonClientHelpId(frame, client, c.point), c.helpId)
            << c.point.x() << "," << c.point.y();
    }
}

}  // namespace
}  // namespace tonaro::test
