#include <QLineEdit>
#include <QPushButton>

#include "app/common/ProgressDlg.h"
#include "app/common/ResourceIds.h"
#include "app/common/TonaroDialog.h"
#include "help/HelpFixture.h"

namespace tonaro::test {
namespace {

using namespace ids;

constexpr int kHelpModeDialogs[] = {kAboutDlg,         kAddWarningDlg,         kInstallUserDlg, kInstallDoneDlg,
                                    kInstallFailedDlg, kPalmDesktopMissingDlg, kVolumeDlg,      kSampleRateDlg};

constexpr QPoint kBesideFrame(460, 0);  // right of the main window

// A dialog of the program beside the main window, with a text field that has the focus and a button.
class DialogHelpTest : public HelpFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        HelpFixture::SetUp();
        OpenDialog(std::make_unique<CTonaroDialog>(GetParam(), frame_.get()));
    }

    void OpenDialog(std::unique_ptr<CTonaroDialog> dialog) {
        dialog_ = std::move(dialog);
        field_ = new QLineEdit(dialog_.get());
        field_->setGeometry(10, 10, 120, 24);
        button_ = new QPushButton(QStringLiteral("OK"), dialog_.get());
        button_->setGeometry(10, 50, 80, 24);
        dialog_->setFixedSize(200, 100);
        dialog_->move(kBesideFrame);
        dialog_->show();
        dialog_->activateWindow();
        field_->setFocus();
        ASSERT_TRUE(WaitUntil([this] { return QApplication::focusWidget() == field_; }));
    }

    void EnterHelpMode() {
        QTest::keyClick(field_, Qt::Key_F1, Qt::ShiftModifier);
        ASSERT_TRUE(HelpCursorShown());
        ASSERT_EQ(frame_->StatusText(), "Select item to show help");
    }
    void ExpectModeLeft() {
        EXPECT_FALSE(HelpCursorShown());
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        EXPECT_EQ(frame_->StatusText(), "Press [F1] to show help");
    }
    QUrl DialogPage() const { return PageOf(DialogHelpId(GetParam())); }

    std::unique_ptr<CTonaroDialog> dialog_;
    QLineEdit* field_ = nullptr;
    QPushButton* button_ = nullptr;
};

TEST_P(DialogHelpTest, ShiftF1ThenAClickInsideOpensTheDialogsTopic) {
    for (QPoint inside : {button_->geometry().center(), QPoint(150, 90)}) {
        EnterHelpMode();
        ClickAt(*dialog_, inside);
        ExpectModeLeft();
        EXPECT_EQ(OpenedPage(), DialogPage());
        EXPECT_TRUE(dialog_->isVisible());
    }
}

TEST_P(DialogHelpTest, EscapeLeavesTheModeWithoutHelpAndOtherKeysAreSwallowed) {
    EnterHelpMode();
    QTest::keyClick(field_, Qt::Key_A);
    QTest::keyClick(field_, Qt::Key_Return);
    QTest::keyClick(field_, Qt::Key_F1, Qt::ShiftModifier);
    QTest::mouseClick(button_, Qt::RightButton);
    EXPECT_TRUE(HelpCursorShown());
    EXPECT_EQ(field_->text(), "");

    QTest::keyClick(field_, Qt::Key_Escape);
    ExpectModeLeft();
    EXPECT_EQ(Help().Window(), nullptr);
    EXPECT_TRUE(dialog_->isVisible());
    QTest::keyClick(field_, Qt::Key_A);
    EXPECT_EQ(field_->text(), "a");
}

TEST_P(DialogHelpTest, F1OpensTheDialogsTopicInAndOutOfTheMode) {
    QTest::keyClick(field_, Qt::Key_F1);
    EXPECT_EQ(OpenedPage(), DialogPage());
    dialog_->activateWindow();
    EnterHelpMode();
    QTest::keyClick(field_, Qt::Key_F1);
    ExpectModeLeft();
    EXPECT_EQ(OpenedPage(), DialogPage());
}

TEST_P(DialogHelpTest, ClosingTheDialogEndsTheMode) {
    EnterHelpMode();
    dialog_->reject();
    ExpectModeLeft();
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, DialogHelpTest, ::testing::ValuesIn(kHelpModeDialogs));

// The rest concerns the mode itself, the same in every dialog; the About box stands for them all.
class DialogHelpModeTest : public DialogHelpTest {};

TEST_P(DialogHelpModeTest, AClickOnTheMainWindowOpensTheTopicItReportsThere) {
    const struct {
        QWidget* widget;
        uint32_t helpId;
    } cases[] = {
        {frame_->Control("deleteButton"), kHelpDelete},
        {frame_->Control("audioList"), kHelpList},
        {frame_->statusBar(), kHelpStatusBar},
    };
    for (const auto& c : cases) {
        EnterHelpMode();
        ClickAt(*c.widget);
        ExpectModeLeft();
        EXPECT_EQ(OpenedPage(), PageOf(c.helpId)) << c.widget->objectName().toStdString();
    }
}

TEST_P(DialogHelpModeTest, AClickElsewhereEndsTheModeWithoutHelp) {
    QWidget elsewhere;
    elsewhere.setGeometry(dialog_->x(), dialog_->frameGeometry().bottom() + 20, 100, 50);
    elsewhere.show();
    EnterHelpMode();
    ClickAt(elsewhere);
    ExpectModeLeft();
    EXPECT_EQ(Help().Window(), nullptr);
}

TEST_P(DialogHelpModeTest, DestroyingTheDialogReleasesTheMouseAndTheCursor) {
    EnterHelpMode();
    dialog_.reset();
    EXPECT_FALSE(HelpCursorShown());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_P(DialogHelpModeTest, WithoutTheProgramsHelpTheModeStillEndsCleanly) {
    dialog_.reset();
    frame_.reset();
    ASSERT_EQ(CHelpService::Current(), nullptr);
    OpenDialog(std::make_unique<CTonaroDialog>(GetParam(), nullptr));
    QTest::keyClick(field_, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(HelpCursorShown());
    ClickAt(*button_);
    EXPECT_FALSE(HelpCursorShown());
}

INSTANTIATE_TEST_SUITE_P(AboutBox, DialogHelpModeTest, ::testing::Values(kAboutDlg));

TEST_F(HelpFixture, TheProgressDialogHasNoHelpModeButF1OpensItsTopic) {
    CProgressDlg progress(0, 100, frame_.get());
    progress.Create(QStringLiteral("Adding..."));
    QWidget* cancel = progress.findChild<QWidget*>(QStringLiteral("cancelButton"));
    QTest::keyClick(cancel, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QTest::keyClick(cancel, Qt::Key_F1);
    EXPECT_EQ(OpenedPage(), PageOf(DialogHelpId(kProgressDlg)));
}

}  // namespace
}  // namespace tonaro::test
