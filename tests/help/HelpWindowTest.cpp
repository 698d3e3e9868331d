/*
 * Exercises the help window opened through the fixture's Help() object: the contents page's links,
 * the back, forward and contents buttons of one window that is reused for every topic, the
 * fallback for an identifier without a page, the switch from the maximize box to the restore box,
 * and clicks that reach the help window while a dialog blocks the main window. Browser() and
 * Button() look up children of the current window by object name and dereference the result, so
 * they may only be called after a topic or the contents has opened that window.
 */
#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBrowser>
#include <set>

#include "app/common/ResourceIds.h"
#include "app/common/TonaroDialog.h"
#include "help/HelpFixture.h"
#include "help/HelpPageLinks.h"

namespace tonaro::test {
namespace {

using namespace ids;

class HelpWindowTest : public HelpFixture {
protected:
    QTextBrowser& Browser() { return *Help().Window()->findChild<QTextBrowser*>(QStringLiteral("helpBrowser")); }
    QPushButton& Button(const char* objectName) {
        return *Help().Window()->findChild<QPushButton*>(QLatin1String(objectName));
    }
};

TEST_F(HelpWindowTest, TheContentsPageLinksToEveryTopic) {
    Help().ShowContents();
    ASSERT_EQ(OpenedPage(), CHelpTopics::ContentsUrl());
    std::set<QString> linked;
    // Links are resolved against the browser's current source, so relative links in the page
    // become full qrc URLs that can be compared with the page list.
    for (const QUrl& link : HelpPageLinks::Of(*Browser().document(), Browser().source()).links) {
        // Dropping the fragment lets a link to one section of a page count for the whole page.
        linked.insert(link.adjusted(QUrl::RemoveFragment).fileName());
    }
    // Only files that match *.html in the top help folder are listed, which means only the English
    // pages; each one other than the contents itself must be linked from the contents.
    for (const QString& page : QDir(QStringLiteral(":/help")).entryList({QStringLiteral("*.html")})) {
        if (page == QLatin1String("index.html")) continue;
        EXPECT_TRUE(linked.count(page)) << page.toStdString();
    }
}

TEST_F(HelpWindowTest, OneWindowGoesBackForwardAndToTheContents) {
    Help().ShowTopic(kHelpAdd);
    CHelpWindow* window = Help().Window();
    // A single topic leaves no history, so there is nothing to go back to yet.
    EXPECT_FALSE(Button("helpBack").isEnabled());
    Help().ShowTopic(DialogHelpId(kVolumeDlg));
    EXPECT_EQ(Help().Window(), window);

    // History trace: Add, then Volume; Back gives Add, Forward gives Volume, Contents is pushed on
    // top of Volume, and Back returns to Volume with the contents now ahead.
    const struct {
        const char* button;
        QUrl page;
    } steps[] = {
        {"helpBack", PageOf(kHelpAdd)},
        {"helpForward", PageOf(DialogHelpId(kVolumeDlg))},
        {"helpContents", CHelpTopics::ContentsUrl()},
        {"helpBack", PageOf(DialogHelpId(kVolumeDlg))},
    };
    for (const auto& step : steps) {
        ClickAt(Button(step.button));
        EXPECT_EQ(OpenedPage(), step.page) << step.button;
    }
    // The last Back left the contents page ahead, so Forward has somewhere to go.
    EXPECT_TRUE(Button("helpForward").isEnabled());
}

TEST_F(HelpWindowTest, AnIdentifierWithoutAPageOpensTheContents) {
    // An identifier that no topic maps to.
    Help().ShowTopic(0x12345);
    EXPECT_EQ(OpenedPage(), CHelpTopics::ContentsUrl());
}

TEST_F(HelpWindowTest, TheMaximizeBoxOfAMaximizedWindowIsItsRestoreBox) {
    Help().ShowTopic(kHelpMaximizeBox);
    EXPECT_EQ(OpenedPage(), PageOf(kHelpMaximizeBox));
    Frame().showMaximized();
    // Maximizing happens through the window system, so the test waits until the frame reports it
    // before asking again.
    ASSERT_TRUE(WaitUntil([this] { return Frame().isMaximized(); }));
    Help().ShowTopic(kHelpMaximizeBox);
    EXPECT_EQ(OpenedPage(), PageOf(kHelpRestoreBox));
    EXPECT_TRUE(Resolves(PageOf(kHelpRestoreBox)));
}

TEST_F(HelpWindowTest, StaysUsableWhileADialogBlocksTheMainWindow) {
    Help().ShowTopic(kHelpAdd);
    Help().ShowTopic(kHelpDelete);
    CHelpWindow* window = Help().Window();
    // The help window and the dialog are placed to the right of the frame at different heights, so
    // no click point falls on two windows at once.
    window->move(Frame().frameGeometry().right() + 20, 0);
    CTonaroDialog dialog(kAboutDlg, &Frame());
    dialog.move(Frame().frameGeometry().right() + 20, 300);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    // Clicks as the window system delivers them, so that blocked windows refuse them.
    const auto systemClick = [](QWidget& target) {
        // A click sent to the QWindow passes through the application's modality check, so a window
        // blocked by the dialog refuses it; a click sent straight to the widget would skip that
        // check.
        QTest::mouseClick(target.window()->windowHandle(), Qt::LeftButton, {},
                          target.mapTo(target.window(), target.rect().center()));
    };
    auto* add = qobject_cast<QPushButton*>(Child("addButton"));
    ASSERT_NE(add, nullptr);
    QSignalSpy addClicks(add, &QPushButton::clicked);
    systemClick(*add);
    // No clicked signal shows that the blocked main window dropped the click.
    EXPECT_EQ(addClicks.count(), 0);
    systemClick(Button("helpBack"));
    // Two topics were shown, so Back in the help window returns to the Add page even though the
    // dialog is open.
    EXPECT_EQ(window->Source(), PageOf(kHelpAdd));
}

}  // namespace
}  // namespace tonaro::test
