/*
 * Qt GUI tests of how the program starts and how its main window behaves: files named on the
 * command line or dropped on the window, the DebugMode setting, a missing synthesizer, an unusable
 * audio device, resizing, status prompts and the About box. Each test builds the program through
 * AppFixture's Start, sometimes with an AppEnvironment whose makePlayer supplies the preview
 * player. It then inspects the window through Frame, Model and Child. CModalSeams records message
 * boxes and dialogs rather than showing them, and it answers queued dialogs, so the checks run
 * without a user.
 */
#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QStatusTipEvent>
#include <QUrl>

#include "AppFixture.h"
#include "app/common/AppSettings.h"
#include "app/common/ResourceIds.h"
#include "preview/PreviewPlayer.h"
#include "preview/SynthBinding.h"
#include "preview/WaveOutCapture.h"

namespace tonaro::test {
namespace {

using StartupTest = AppFixture;

TEST_F(StartupTest, CommandLineFilesJoinInOneRunAndTheTitleStaysTheProgramName) {
    // The watch is made before Start so that it counts the progress window of the command-line
    // run; a count of 1 means both files went through a single run.
    ProgressWindowWatch watch(nullptr);
    Start({Song("First.mid"), Song("Second.mid")});
    EXPECT_EQ(watch.Count(), 1);
    EXPECT_EQ(Frame().windowTitle(), "Tonaro 2");
    EXPECT_EQ(Names(), (std::vector<std::string>{"First", "Second"}));
    EXPECT_TRUE(Model().IsChecked(0) && Model().IsChecked(1));
    // The total pane shows the sum of both rows' converted sizes with a leading space, so sizes of
    // 100 and 200 would read " 300 byte".
    EXPECT_EQ(Frame().TotalPane()->text(),
              QString(" %1 byte").arg(Model().Row(0)->ConvertedSize() + Model().Row(1)->ConvertedSize()));
    EXPECT_TRUE(CModalSeams::UnansweredDialogs().isEmpty());
    EXPECT_TRUE(Frame().isEnabled());
}

TEST_F(StartupTest, DebugModeIsReadButNeverWrittenAndItsPlaceIsMadeOnTheFirstRun) {
    // The path comes from QSettings itself, so the test looks at the same file that ReadDebugMode
    // reads.
    const QString file =
        QSettings(QSettings::NativeFormat, QSettings::UserScope, kSettingsOrganization, kSettingsApplication)
            .fileName();
    // With nothing stored the value reads as 0, and that first read must leave the settings file
    // on disk.
    EXPECT_EQ(ReadDebugMode(), 0);
    ASSERT_TRUE(QFileInfo::exists(file));
    {
        // Each QSettings lives in its own block so that its destructor writes the value to the
        // file before ReadDebugMode reads it again.
        QSettings settings(file, QSettings::IniFormat);
        EXPECT_TRUE(settings.childGroups().isEmpty() || !settings.contains("Settings/DebugMode"));
        settings.setValue("Settings/DebugMode", 2);
    }
    EXPECT_EQ(ReadDebugMode(), 2);
    {
        QSettings settings(file, QSettings::IniFormat);
        // A value that is not a number reads back as 0, the same as an absent one.
        settings.setValue("Settings/DebugMode", "abc");
    }
    EXPECT_EQ(ReadDebugMode(), 0);
}

TEST_F(StartupTest, AMissingSynthesizerIsToldOnceAndDisablesPlayOnly) {
    AppEnvironment environment;
    // The synthesizer binding is pointed at a path that does not exist, so the library fails to
    // load while the wave-out device still opens.
    environment.makePlayer = [] {
        return std::make_unique<CPreviewPlayer>(std::make_unique<CCaptureWaveOut>(),
                                                std::make_unique<CSynthBinding>("/nonexistent/libmevo22k.so"));
    };
    Start({Song("Tune.mid")}, environment);
    ASSERT_EQ(CModalSeams::MessagesShown().size(), 1u);
    EXPECT_EQ(CModalSeams::MessagesShown()[0].caption, "Tonaro 2");
    EXPECT_EQ(CModalSeams::MessagesShown()[0].text, "libmevo22k.so is not found.");
    // A row is selected so the commands that need a selection can be enabled; of those checked,
    // only Play and its button stay disabled.
    Select(0);
    EXPECT_FALSE(Frame().Action(ids::kCmdPlay)->isEnabled());
    EXPECT_FALSE(Child<QPushButton>("playButton")->isEnabled());
    EXPECT_TRUE(Frame().Action(ids::kCmdRename)->isEnabled());
    EXPECT_TRUE(Frame().Action(ids::kCmdAdjustVolume)->isEnabled());
    EXPECT_TRUE(Frame().Action(ids::kCmdInstall)->isEnabled());
}

TEST_F(StartupTest, AnUnusableAudioDeviceIsToldAsSuch) {
    AppEnvironment environment;
    environment.makePlayer = [] {
        auto device = std::make_unique<CCaptureWaveOut>();
        // The predicate returns true for every format, so the capture device refuses all of them
        // and the player cannot open its output.
        device->RefuseFormats([](const AdpcmWaveFormat&) { return true; });
        return std::make_unique<CPreviewPlayer>(std::move(device), std::make_unique<CSynthBinding>());
    };
    // No files are given, so the single message can only come from opening the device.
    Start({}, environment);
    ASSERT_EQ(CModalSeams::MessagesShown().size(), 1u);
    EXPECT_EQ(CModalSeams::MessagesShown()[0].text, "Failed to open WAVE OUT.");
}

TEST_F(StartupTest, TheWindowShrinksToItsControlsAndControlsKeepTheirAnchors) {
    Start();
    const QSize first = Frame().size();
    Frame().resize(first - QSize(first.width() / 2, 0));
    EXPECT_EQ(Frame().size(), first - QSize(first.width() / 2, 0));
    // The column of buttons is kept whole.
    Frame().resize(first - QSize(0, first.height() / 2));
    // Halving the height is not honoured; the window keeps at least the height of its button
    // column.
    EXPECT_GT(Frame().height(), first.height() / 2);
    Frame().resize(first);

    auto* add = Child<QPushButton>("addButton");
    auto* install = Child<QPushButton>("installButton");
    // These distances from the right and bottom edges are taken before growing the window, so the
    // checks below show that the buttons moved with those edges.
    const int addFromRight = View().width() - add->x();
    const int installFromBottom = View().height() - install->y();
    const int listRightMargin = View().width() - List().geometry().right();
    Frame().resize(first + QSize(200, 120));
    // The layout is applied after the resize, so the test waits until the view has the new width.
    ASSERT_TRUE(WaitUntil([&] { return View().width() == first.width() + 200; }));
    EXPECT_EQ(View().width() - add->x(), addFromRight);
    EXPECT_EQ(View().height() - install->y(), installFromBottom);
    EXPECT_EQ(View().width() - List().geometry().right(), listRightMargin);
    // The message pane follows the list's contents width minus 4 pixels.
    EXPECT_TRUE(WaitUntil([&] { return Frame().MessagePane()->width() == List().contentsRect().width() - 4; }))
        << Frame().MessagePane()->width();
}

// The dragging program waits for the drop to be handled: the batch and its warnings come after.
TEST_F(StartupTest, DroppedFilesJoinThroughOneRunAfterTheDropAndMenuPromptsShowInTheMessagePane) {
    Start();
    // The watch is made after Start, so it counts only the run that the drop starts.
    ProgressWindowWatch watch(nullptr);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(Song("One.mid")), QUrl::fromLocalFile(Song("Two.mid")),
                  QUrl::fromLocalFile(File("Bad.mid", {'x'}))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&Frame(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&Frame(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    // When the drop event returns, nothing has been added and no run or dialog has started; the
    // batch runs later.
    EXPECT_EQ(Model().rowCount(), 0);
    EXPECT_EQ(watch.Count(), 0);
    EXPECT_TRUE(CModalSeams::UnansweredDialogs().isEmpty());
    // Bad.mid is left out of the list, and its failure leaves a single Warning dialog unanswered.
    ASSERT_TRUE(WaitUntil([&] { return !CModalSeams::UnansweredDialogs().isEmpty(); }));
    EXPECT_EQ(CModalSeams::UnansweredDialogs(), QStringList{"Warning"});
    EXPECT_EQ(Names(), (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(watch.Count(), 1);

    // showStatusText sends the action's status tip to the frame, which shows it in the message
    // pane.
    Frame().Action(ids::kCmdInstall)->showStatusText(&Frame());
    EXPECT_EQ(Frame().MessagePane()->text(), "Install during the next HotSync operation");
    // An empty status tip puts the idle help prompt back.
    QStatusTipEvent idle{QString()};
    QCoreApplication::sendEvent(&Frame(), &idle);
    EXPECT_EQ(Frame().MessagePane()->text(), "Press [F1] to show help");
}

TEST_F(StartupTest, TheAboutBoxNamesTheProgramAndItsVersion) {
    Start();
    QString title, text;
    // The queued answer is handed the About dialog when it would be shown, reads its title and
    // version label, and returns Accepted as the dialog's result.
    CModalSeams::QueueDialogAnswer([&](QDialog& dialog) {
        title = dialog.windowTitle();
        text = dialog.findChild<QLabel*>("versionText")->text();
        return int(QDialog::Accepted);
    });
    Frame().findChild<QAction*>("actionAbout")->trigger();
    EXPECT_EQ(title, "Tonaro 2 Version Information");
    EXPECT_EQ(text, "Tonaro 2 Version 1.0");
}

}  // namespace
}  // namespace tonaro::test
