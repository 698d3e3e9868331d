/*
 * Tests that F1 and the click-for-help mode in every dialog lead to the right help topic.
 * RealDialogs makes each of the program's dialogs over the fixture's main window. DialogHelpTest
 * shows each one beside that window and checks that F1, and a click on each named control in the
 * mode, open one topic that belongs to that dialog alone. DialogHelpModeTest uses a bare dialog
 * with a focused text field and a button to check how the mode behaves: swallowed keys, Escape,
 * clicks on the main window or outside, and closing or destroying the dialog while the mode is on.
 */
#include <QLineEdit>
#include <QPushButton>
#include <set>

#include "app/add/AddWarningDlg.h"
#include "app/adjust/SampleRateDlg.h"
#include "app/adjust/VolumeDlg.h"
#include "app/common/ProgressDlg.h"
#include "app/common/ResourceIds.h"
#include "app/common/TonaroDialog.h"
#include "app/install/ExportDlg.h"
#include "app/install/InstallResultDlgs.h"
#include "app/install/InstallUserDlg.h"
#include "app/install/PalmDesktopMissingDlg.h"
#include "app/main/AboutDlg.h"
#include "help/HelpFixture.h"
#include "help/HelpPageLinks.h"
#include "palm/PalmDesktop.h"

namespace tonaro::test {
namespace {

using namespace ids;

// Every dialog of the program, made as the program makes it, over the main window and a listed
// WAVE file.
class RealDialogs {
public:
    using Make = std::function<std::unique_ptr<CTonaroDialog>(QWidget& owner)>;

    // The volume and sample-rate dialogs are built over this row and player, so both must outlive
    // every maker that All returns.
    RealDialogs(CAudioRow& row, CPreviewPlayer& player) : row_(row), player_(player) {}

    // Some makers capture this to reach row_, player_ and choice_, so a RealDialogs must outlive
    // any call to the makers it hands out.
    std::vector<Make> All() {
        return {
            [](QWidget& owner) { return std::make_unique<CAboutDlg>(&owner); },
            [](QWidget& owner) {
                return std::make_unique<CAddWarningDlg>(QStringList{"a.txt"}, QStringList{"b.mid"}, &owner);
            },
            [this](QWidget& owner) { return std::make_unique<CInstallUserDlg>(choice_, &owner); },
            [](QWidget& owner) {
                return std::make_unique<CInstallDoneDlg>(InstallDoneText{"Done", "Done.", {}}, &owner);
            },
            [](QWidget& owner) {
                return std::make_unique<CInstallFailedDlg>(InstallFailedText{"Warning", {}, "Failed:", {"Song"}},
                                                           &owner);
            },
            [](QWidget& owner) { return std::make_unique<CPalmDesktopMissingDlg>(&owner); },
            [](QWidget& owner) { return std::make_unique<CExportDlg>(QStringLiteral("/tmp"), &owner); },
            [this](QWidget& owner) { return std::make_unique<CVolumeDlg>(row_, player_, &owner); },
            [this](QWidget& owner) { return std::make_unique<CSampleRateDlg>(row_, player_, &owner); },
            [](QWidget& owner) {
                // The progress window gets its caption through Create before it is returned, so it
                // is shown as a complete window.
                auto progress = std::make_unique<CProgressDlg>(0, 100, &owner);
                progress->Create(QStringLiteral("Adding..."));
                return progress;
            },
        };
    }

private:
    CAudioRow& row_;
    CPreviewPlayer& player_;
    // desktop_ is declared before choice_, so it is built first; choice_ reads
    // desktop_.UserChoice() and would read an unbuilt object if the two were swapped.
    CPalmDesktop desktop_{std::nullopt};
    CInstallUserChoice choice_ = desktop_.UserChoice();
};

class DialogHelpTest : public HelpFixture {
protected:
    void SetUp() override {
        HelpFixture::SetUp();
        // The main window starts with one listed file, so Model().Row(0) exists for the volume and
        // sample-rate dialogs.
        StartShown({File("Tone.wav", SquareWave(22050, 1, 2205))});
    }

    void Show(CTonaroDialog& dialog) {
        // The dialog is placed right of the main window, so clicks aimed at it cannot land on the
        // main window.
        dialog.move(BesideFrame());
        dialog.show();
        dialog.activateWindow();
        // A failed ASSERT here leaves only Show, not the calling test, which then goes on with an
        // unexposed dialog.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
};

// A dialog's controls all answer with the dialog's topic, a page of its own: F1 in the dialog, and
// in the click-for-help mode (every dialog but the progress window has it) a click on any control.
// Closing the dialog ends the mode.
TEST_F(DialogHelpTest, EveryControlOfEveryDialogOpensTheDialogsOwnTopic) {
    RealDialogs dialogs(*Model().Row(0), View().Player());
    std::set<QUrl> pages;
    for (const RealDialogs::Make& make : dialogs.All()) {
        const std::unique_ptr<CTonaroDialog> dialog = make(Frame());
        Show(*dialog);
        const QUrl page = PageOf(dialog->HelpId());
        SCOPED_TRACE(dialog->objectName().toStdString());
        ASSERT_TRUE(Resolves(page));
        // Gathering every page in one set makes a topic used by two dialogs fail at the second of
        // them.
        EXPECT_TRUE(pages.insert(page).second) << "a topic shared with another dialog";

        QTest::keyClick(dialog.get(), Qt::Key_F1);
        EXPECT_EQ(OpenedPage(), page);
        // The progress window has no click-for-help mode, so for it the loop checks only that
        // Shift+F1 shows no help cursor and then stops.
        const bool hasMode = dialog->DialogId() != kProgressDlg;
        for (QWidget* control : NamedControls(*dialog)) {
            SCOPED_TRACE(control->objectName().toStdString());
            // Each round activates the dialog again, because the previous round's click opened the
            // help window.
            dialog->activateWindow();
            QTest::keyClick(dialog.get(), Qt::Key_F1, Qt::ShiftModifier);
            ASSERT_EQ(HelpCursorShown(), hasMode);
            if (!hasMode) break;
            ClickAt(*control);
            EXPECT_FALSE(HelpCursorShown());
            EXPECT_EQ(OpenedPage(), page);
            EXPECT_TRUE(dialog->isVisible());
        }
        // The last click ended the mode, so Shift+F1 starts it once more; reject can then show
        // that closing the dialog ends it.
        if (hasMode) QTest::keyClick(dialog.get(), Qt::Key_F1, Qt::ShiftModifier);
        dialog->reject();
        EXPECT_FALSE(HelpCursorShown());
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    }
}

// The mode itself, the same in every dialog: a dialog with a text field that has the focus and a
// button stands for them all.
class DialogHelpModeTest : public HelpFixture {
protected:
    void SetUp() override {
        HelpFixture::SetUp();
        // A plain dialog with the About dialog's id, so its topic is the one DialogPage reads.
        OpenDialog(std::make_unique<CTonaroDialog>(kAboutDlg, &Frame()));
    }
    void TearDown() override {
        dialog_.reset();  // before the main window, its parent
        HelpFixture::TearDown();
    }

    // Replacing dialog_ deletes the previous dialog, and with it the field and button it owned as
    // their Qt parent, so field_ and button_ only ever point into the current dialog. The fixed
    // 200 by 100 size leaves the corner at (150, 90) clear of the field (10..130, 10..34) and of
    // the button (10..90, 50..74).
    void OpenDialog(std::unique_ptr<CTonaroDialog> dialog) {
        dialog_ = std::move(dialog);
        field_ = new QLineEdit(dialog_.get());
        field_->setGeometry(10, 10, 120, 24);
        button_ = new QPushButton(QStringLiteral("OK"), dialog_.get());
        button_->setGeometry(10, 50, 80, 24);
        dialog_->setFixedSize(200, 100);
        dialog_->move(BesideFrame());
        dialog_->show();
        dialog_->activateWindow();
        field_->setFocus();
        // Focus arrives through the event loop, and the key clicks below are aimed at field_, so
        // the test waits until field_ holds the focus.
        ASSERT_TRUE(WaitUntil([this] { return QApplication::focusWidget() == field_; }));
    }

    void EnterHelpMode() {
        QTest::keyClick(field_, Qt::Key_F1, Qt::ShiftModifier);
        ASSERT_TRUE(HelpCursorShown());
        ASSERT_EQ(StatusText(), "Select item to show help");
    }
    void ExpectModeLeft() {
        EXPECT_FALSE(HelpCursorShown());
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        EXPECT_EQ(StatusText(), "Press [F1] to show help");
    }
    QUrl DialogPage() const { return PageOf(DialogHelpId(kAboutDlg)); }

    std::unique_ptr<CTonaroDialog> dialog_;
    QLineEdit* field_ = nullptr;
    QPushButton* button_ = nullptr;
};

TEST_F(DialogHelpModeTest, AClickOnTheDialogsBackgroundOpensItsTopic) {
    EnterHelpMode();
    // (150, 90) lies right of the button and below the field, on the dialog's own background.
    ClickAt(*dialog_, QPoint(150, 90));
    ExpectModeLeft();
    EXPECT_EQ(OpenedPage(), DialogPage());
}

TEST_F(DialogHelpModeTest, EscapeLeavesTheModeWithoutHelpAndOtherKeysAreSwallowed) {
    EnterHelpMode();
    // In the mode, typed keys, Return, a second Shift+F1 and a right click are all swallowed: the
    // field stays empty and the help cursor stays.
    QTest::keyClick(field_, Qt::Key_A);
    QTest::keyClick(field_, Qt::Key_Return);
    QTest::keyClick(field_, Qt::Key_F1, Qt::ShiftModifier);
    QTest::mouseClick(button_, Qt::RightButton);
    EXPECT_TRUE(HelpCursorShown());
    EXPECT_EQ(field_->text(), "");

    QTest::keyClick(field_, Qt::Key_Escape);
    ExpectModeLeft();
    // Escape opens no help window.
    EXPECT_EQ(Help().Window(), nullptr);
    EXPECT_TRUE(dialog_->isVisible());
    // Once the mode is over, typing reaches the field again.
    QTest::keyClick(field_, Qt::Key_A);
    EXPECT_EQ(field_->text(), "a");
}

TEST_F(DialogHelpModeTest, F1DuringTheModeOpensTheDialogsTopic) {
    EnterHelpMode();
    QTest::keyClick(field_, Qt::Key_F1);
    ExpectModeLeft();
    EXPECT_EQ(OpenedPage(), DialogPage());
}

TEST_F(DialogHelpModeTest, ClosingTheDialogEndsTheMode) {
    EnterHelpMode();
    dialog_->reject();
    ExpectModeLeft();
}

TEST_F(DialogHelpModeTest, AClickOnTheMainWindowOpensTheTopicItReportsThere) {
    const struct {
        QWidget* widget;
        uint32_t helpId;
    } cases[] = {
        {Child("deleteButton"), kHelpDelete},
        {&List(), kHelpList},
        {Frame().statusBar(), kHelpStatusBar},
    };
    // A click ends the mode, so each case starts the mode again before clicking its control.
    for (const auto& c : cases) {
        EnterHelpMode();
        ClickAt(*c.widget);
        ExpectModeLeft();
        EXPECT_EQ(OpenedPage(), PageOf(c.helpId)) << c.widget->objectName().toStdString();
    }
}

TEST_F(DialogHelpModeTest, AClickElsewhereEndsTheModeWithoutHelp) {
    QWidget elsewhere;
    // A separate top-level window, 20 pixels below the dialog's frame, that belongs to no part of
    // the program.
    elsewhere.setGeometry(dialog_->x(), dialog_->frameGeometry().bottom() + 20, 100, 50);
    elsewhere.show();
    EnterHelpMode();
    ClickAt(elsewhere);
    ExpectModeLeft();
    EXPECT_EQ(Help().Window(), nullptr);
}

TEST_F(DialogHelpModeTest, DestroyingTheDialogReleasesTheMouseAndTheCursor) {
    EnterHelpMode();
    dialog_.reset();
    EXPECT_FALSE(HelpCursorShown());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(DialogHelpModeTest, WithoutTheProgramsHelpTheModeStillEndsCleanly) {
    // As in TearDown, the dialog goes before app_, and with app_ gone no help service is left.
    dialog_.reset();
    app_.reset();
    ASSERT_EQ(CHelpService::Current(), nullptr);
    // Without a main window the dialog has no parent, and BesideFrame places it at (0, 0).
    OpenDialog(std::make_unique<CTonaroDialog>(kAboutDlg, nullptr));
    QTest::keyClick(field_, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(HelpCursorShown());
    // The click on the button still ends the mode, even though no help service is there to open a
    // topic.
    ClickAt(*button_);
    EXPECT_FALSE(HelpCursorShown());
}

}  // namespace
}  // namespace tonaro::test
