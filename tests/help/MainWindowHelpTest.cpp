/*
 * Tests the main window's context help. CMainWindowHitTest::HelpIdAt maps a global point on the
 * frame to a help identifier, and NonClientHelpId does the same for the frame's border and caption
 * using only the frame and client rectangles. Most tests follow one path: Shift+F1 enters the
 * click-for-help mode, a click or F1 picks the topic, the page that opens is compared with PageOf
 * of the expected identifier, and the status message and cursor are checked once the mode ends.
 * ActivateFrame hands focus back to the frame between rounds.
 */
#include <QLineEdit>
#include <QSizeGrip>
#include <QStatusBar>
#include <set>

#include "app/common/StringTable.h"
#include "app/help/MainWindowHitTest.h"
#include "help/HelpFixture.h"
#include "help/HelpPageLinks.h"

namespace tonaro::test {
namespace {

using namespace ids;

using MainWindowHelpTest = HelpFixture;

// HelpIdAt is given global coordinates, so the centre of each control is mapped to the screen.
QPoint CentreOf(const QWidget& widget) {
    return widget.mapToGlobal(widget.rect().center());
}

// Each control of the view answers with a topic of its own, the status bar's panes with the status
// bar's, and every one of them opens an existing page in the click-for-help mode. A control whose
// object name the help no longer knows answers with the window's topic and fails here.
TEST_F(MainWindowHelpTest, EveryControlOfTheWindowOpensATopicOfItsOwn) {
    const std::vector<QWidget*> controls = NamedControls(Frame());
    // Requiring the list among the named controls keeps the loop from passing on an empty set.
    ASSERT_TRUE(std::count(controls.begin(), controls.end(), &List()));
    std::set<uint32_t> viewTopics;
    for (QWidget* control : controls) {
        if (control == Frame().centralWidget()) continue;  // the background between the controls
        const std::string name = control->objectName().toStdString();
        SCOPED_TRACE(name);
        const uint32_t helpId = CMainWindowHitTest::HelpIdAt(Frame(), CentreOf(*control));
        EXPECT_NE(helpId, kHelpNothing);
        ASSERT_TRUE(Resolves(PageOf(helpId)));
        // A control inside the view must not share its identifier with another one; set::insert
        // returns false for a duplicate. Every named control outside the view belongs to the
        // status bar and shares its single topic.
        if (Frame().centralWidget()->isAncestorOf(control))
            EXPECT_TRUE(viewTopics.insert(helpId).second) << "a topic shared by another control";
        else
            EXPECT_EQ(helpId, kHelpStatusBar);

        QTest::keyClick(&Frame(), Qt::Key_F1, Qt::ShiftModifier);
        ASSERT_TRUE(InHelpMode());
        ClickAt(*control);
        EXPECT_FALSE(HelpCursorShown());
        EXPECT_EQ(OpenedPage(), PageOf(helpId));
        EXPECT_EQ(StatusText(), "Press [F1] to show help");
        // Focus returns to the frame so the next Shift+F1 starts from the main window and not from
        // the help window.
        ActivateFrame();
    }
}

TEST_F(MainWindowHelpTest, AClickBetweenControlsOpensTheWindowsPage) {
    QWidget& view = *Frame().centralWidget();
    // The geometry is in the view's coordinates; the point lies 2 pixels right of the list and 2
    // pixels below its top, and the assertion makes sure it falls on no child widget.
    const QPoint between(List().geometry().right() + 2, List().geometry().top() + 2);
    ASSERT_EQ(view.childAt(between), nullptr);
    QTest::keyClick(&Frame(), Qt::Key_F1, Qt::ShiftModifier);
    ClickAt(view, between);
    EXPECT_EQ(OpenedPage(), PageOf(kHelpNothing));
    EXPECT_TRUE(Resolves(PageOf(kHelpNothing)));
}

TEST_F(MainWindowHelpTest, EscapeLeavesTheModeWithoutHelpAndOtherKeysAreSwallowed) {
    List().setFocus();
    QTest::keyClick(&Frame(), Qt::Key_F1, Qt::ShiftModifier);
    // Ctrl+F1, a letter key and a right click are all taken by the mode and do not end it.
    QTest::keyClick(&List(), Qt::Key_F1, Qt::ControlModifier);
    QTest::keyClick(&List(), Qt::Key_A);
    QTest::mouseClick(&List(), Qt::RightButton);
    EXPECT_TRUE(InHelpMode());
    QTest::keyClick(&List(), Qt::Key_Escape);
    EXPECT_FALSE(HelpCursorShown());
    // Escape ends the mode without opening any help window.
    EXPECT_EQ(Help().Window(), nullptr);
    EXPECT_EQ(StatusText(), "Press [F1] to show help");
}

TEST_F(MainWindowHelpTest, F1OpensThePageOfTheFocusedControl) {
    StartShown({Song("Tune.mid")});
    Select(0);
    // Renaming opens an inline editor inside the list; the editor must answer with the list's
    // topic.
    Frame().Action(kCmdRename)->trigger();
    auto* editor = List().findChild<QLineEdit*>(QStringLiteral("nameEditor"));
    ASSERT_NE(editor, nullptr);
    const struct {
        QWidget* focus;
        uint32_t helpId;
    } cases[] = {
        {editor, kHelpList},
        {Child("addButton"), kHelpAdd},
        {&List(), kHelpList},
        {Frame().centralWidget(), kHelpNothing},
    };
    for (const auto& c : cases) {
        // Strong focus lets widgets that do not normally take focus, such as the view's
        // background, hold it for F1.
        c.focus->setFocusPolicy(Qt::StrongFocus);
        ActivateFrame();
        c.focus->setFocus();
        // Focus changes arrive through the event loop after activation, so the test waits for them
        // before pressing F1.
        ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == c.focus; }));
        QTest::keyClick(c.focus, Qt::Key_F1);
        EXPECT_EQ(OpenedPage(), PageOf(c.helpId)) << c.focus->objectName().toStdString();
    }
}

TEST_F(MainWindowHelpTest, F1DuringTheModeOpensThePageOfTheFocusedControl) {
    QWidget* add = Child("addButton");
    add->setFocus();
    QTest::keyClick(&Frame(), Qt::Key_F1, Qt::ShiftModifier);
    ASSERT_TRUE(InHelpMode());
    // F1 while the mode is on uses the focused control instead of waiting for a click, and it ends
    // the mode.
    QTest::keyClick(add, Qt::Key_F1);
    EXPECT_FALSE(HelpCursorShown());
    EXPECT_EQ(OpenedPage(), PageOf(kHelpAdd));
}

TEST_F(MainWindowHelpTest, HelpContentsOpensTheContentsPage) {
    Frame().Action(kCmdHelpContents)->trigger();
    EXPECT_EQ(OpenedPage(), CHelpTopics::ContentsUrl());
}

TEST_F(MainWindowHelpTest, LeavingTheModeRestoresTheSavedStatusMessage) {
    const struct {
        int shown;
        int restored;
    } cases[] = {{0, kIdsIdleMessage}, {kIdsIdleMessage, kIdsIdleMessage}, {kIdsPromptAdd, kIdsPromptAdd}};
    for (const auto& c : cases) {
        Frame().SetMessage(c.shown);
        QTest::keyClick(&Frame(), Qt::Key_F1, Qt::ShiftModifier);
        EXPECT_EQ(Frame().StatusMessage(), kIdsHelpModeMessage);
        QTest::keyClick(&Frame(), Qt::Key_Escape);
        EXPECT_EQ(Frame().StatusMessage(), c.restored) << c.shown;
    }
}

TEST_F(MainWindowHelpTest, TheSizeGripIsTheSizeBoxAndOffTheWindowIsNothing) {
    const QSizeGrip* grip = Frame().statusBar()->findChild<QSizeGrip*>();
    ASSERT_NE(grip, nullptr);
    EXPECT_EQ(CMainWindowHitTest::HelpIdAt(Frame(), CentreOf(*grip)), kHelpSizeBox);
    // A point 5 pixels past the frame's bottom-right corner lies outside the window and has no
    // topic.
    EXPECT_EQ(CMainWindowHitTest::HelpIdAt(Frame(), Frame().frameGeometry().bottomRight() + QPoint(5, 5)),
              kHelpNothing);
}

TEST(MainWindowHitTest, NonClientPartsFollowTheFrameAroundTheClientAreaAndHavePages) {
    // A frame with 4-pixel borders and a 20-pixel caption around a 200 x 100 client area at (104, 124).
    const QRect frame(100, 100, 208, 128);
    // Frame x 100..307, y 100..227; client x 104..303, y 124..223, so the caption band is y
    // 104..123 and the borders are 4 pixels wide.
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
        const uint32_t helpId = CMainWindowHitTest::NonClientHelpId(frame, client, c.point);
        EXPECT_EQ(helpId, c.helpId) << c.point.x() << "," << c.point.y();
        // value_or gives an empty URL for an identifier without a page, instead of dereferencing
        // an empty optional.
        EXPECT_TRUE(Resolves(CHelpTopics::Url(helpId).value_or(QUrl()))) << c.point.x() << "," << c.point.y();
    }
}

}  // namespace
}  // namespace tonaro::test
