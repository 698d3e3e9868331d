/*
 * Tests adding files to the list. It checks how the warnings dialog lays out unsupported and
 * duplicate names in two columns, how files are recognized by their content, and how unreadable
 * files and sounds at too low a rate are reported. It also checks how folders expand into their
 * sound files and how Cancel, drops and the Add commands behave. AnswerWarning queues an answer
 * that records what the next warnings dialog shows, so it must be called before the action that
 * opens the dialog.
 */
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>

#include "AppFixture.h"
#include "app/add/AddFileDialog.h"
#include "app/add/AddFilesRun.h"
#include "app/add/AddWarningDlg.h"
#include "app/common/ResourceIds.h"
#include "app/common/StringTable.h"

namespace tonaro::test {
namespace {

// Holds what the warnings dialog showed, copied before the dialog closes. The visibility flags
// tell whether a group or the second heading was shown at all.
struct WarningSeen {
    QString leftHeading, leftText, rightHeading, rightText;
    bool rightHeadingVisible = false;
    QString unreadableText, rateTooLowText;
    bool columnsVisible = false, unreadableVisible = false, rateTooLowVisible = false;
};

// Answers the next warnings dialog with OK after noting what it shows.
void AnswerWarning(WarningSeen& seen) {
    // Queued before the dialog exists, so `seen` must outlive the action that opens it.
    CModalSeams::QueueDialogAnswer([&seen](QDialog& dialog) {
        seen.leftHeading = dialog.findChild<QLabel*>("leftHeading")->text();
        seen.leftText = dialog.findChild<QLabel*>("leftText")->text();
        seen.rightHeading = dialog.findChild<QLabel*>("rightHeading")->text();
        seen.rightText = dialog.findChild<QLabel*>("rightText")->text();
        seen.rightHeadingVisible = dialog.findChild<QLabel*>("rightHeading")->isVisible();
        seen.unreadableText = dialog.findChild<QLabel*>("unreadableText")->text();
        // The left heading's visibility stands for the two columns as a whole.
        seen.columnsVisible = dialog.findChild<QLabel*>("leftHeading")->isVisible();
        seen.unreadableVisible = dialog.findChild<QLabel*>("unreadableText")->isVisible();
        seen.rateTooLowText = dialog.findChild<QLabel*>("rateTooLowText")->text();
        seen.rateTooLowVisible = dialog.findChild<QLabel*>("rateTooLowText")->isVisible();
        dialog.findChild<QPushButton*>("okButton")->click();
        return dialog.result();
    });
}

// Zero-padded to two digits: Numbered("bad", 3) gives bad01.mid, bad02.mid and bad03.mid, and
// Numbered("bad", 12, 14) gives bad14.mid to bad25.mid.
QStringList Numbered(const QString& stem, int count, int first = 1) {
    QStringList names;
    for (int i = first; i < first + count; ++i) names << QString("%1%2.mid").arg(stem).arg(i, 2, 10, QChar('0'));
    return names;
}

// Every name ends in a newline, the last one too, as in the dialog's texts.
QString Lines(const QStringList& names) {
    QString text;
    for (const QString& name : names) text += name + "\n";
    return text;
}

TEST(WarningColumns, NamesFlowOverBothColumnsWhenOnlyOneKindFailed) {
    const QStringList thirty = Numbered("bad", 30);
    const struct {
        int unsupported;
        QString left, right;
    } kCases[] = {
        {1, Lines(thirty.mid(0, 1)), ""},
        {13, Lines(thirty.mid(0, 13)), ""},
        {14, Lines(thirty.mid(0, 13)), Lines(thirty.mid(13, 1))},
        {26, Lines(thirty.mid(0, 13)), Lines(thirty.mid(13, 13))},
        {27, Lines(thirty.mid(0, 13)), Lines(thirty.mid(13, 12)) + "..."},
        {30, Lines(thirty.mid(0, 13)), Lines(thirty.mid(13, 12)) + "..."},
    };
    // The left column takes the first 13 names and the right the next 13. Past 26 the right keeps
    // 12 and ends in "...", so 27 names show 25 and hide 2.
    for (const auto& c : kCases) {
        const WarningColumns columns = ArrangeWarningColumns(thirty.mid(0, c.unsupported), {});
        EXPECT_EQ(columns.leftHeading, "This file format is not supported.") << c.unsupported;
        EXPECT_EQ(columns.leftText, c.left) << c.unsupported;
        EXPECT_EQ(columns.rightHeading, "") << c.unsupported;
        EXPECT_EQ(columns.rightText, c.right) << c.unsupported;
    }
    // Duplicates alone take the left heading and spill into the right column the same way, so the
    // 14th name opens it.
    const WarningColumns duplicates = ArrangeWarningColumns({}, thirty.mid(0, 14));
    EXPECT_EQ(duplicates.leftHeading, "The file is already in the list.");
    EXPECT_EQ(duplicates.rightText, Lines(thirty.mid(13, 1)));
}

TEST(WarningColumns, BothKindsKeepAColumnEachOfThirteenOrTwelveAndAnEllipsis) {
    const QStringList names = Numbered("x", 20);
    // With both kinds present each keeps its own column: 13 unsupported names fit, and 14
    // duplicates show 12 and an ellipsis.
    const WarningColumns columns = ArrangeWarningColumns(names.mid(0, 13), names.mid(0, 14));
    EXPECT_EQ(columns.leftHeading, "This file format is not supported.");
    EXPECT_EQ(columns.rightHeading, "The file is already in the list.");
    EXPECT_EQ(columns.leftText, Lines(names.mid(0, 13)));
    EXPECT_EQ(columns.rightText, Lines(names.mid(0, 12)) + "...");
}

TEST(AddFileDialogFilter, ReadsAsPeopleWriteIt) {
    // The filter's template becomes a Qt name filter, with ;; between the two choices.
    EXPECT_EQ(FileDialogFilter(LoadStr(TemplateText::kAddFilter)),
              "MIDI, sound and sound database files (*.mid *.midi *.wav *.wave *.mp3 *.ogg *.oga *.opus *.flac *.aif "
              "*.aiff *.pdb);;All files (*)");
}

using AddFilesTest = AppFixture;

// The naming rules are the core list's (palm/AudioListTest); the window's list goes through them.
TEST_F(AddFilesTest, RepeatedNamesTakeTheListsSuffixes) {
    // Two files named Tune in different folders, so the second takes the list's suffix.
    Start({Song("a/Tune.mid"), Song("b/Tune.mid")});
    EXPECT_EQ(Names(), (std::vector<std::string>{"Tune", "Tune-001"}));
}

// The list holds files, not spellings: another way to reach a listed file is refused, another
// file whose name differs only in letter case is added.
TEST_F(AddFilesTest, AnotherSpellingOfAListedFileIsAlreadyInTheListAnotherFileIsNot) {
    const QString listed = Song("Song.mid");
    Start({listed});
    const QString link = QDir(files_.path()).filePath("Link.mid");
    ASSERT_TRUE(QFile::link(listed, link));
    Song("sub/Other.mid");
    WarningSeen seen;
    AnswerWarning(seen);
    // SONG.MID is a new file whose name differs only in case. sub/../Song.mid and the link both
    // reach the listed file, so both are refused.
    Frame().AddFiles({Song("SONG.MID"), QDir(files_.path()).filePath("sub/../Song.mid"), link});
    EXPECT_EQ(Names(), (std::vector<std::string>{"Song", "SONG"}));
    EXPECT_EQ(seen.leftHeading, "The file is already in the list.");
    // Refused paths are shown by file name: the dotted path as Song.mid and the link under its own
    // name.
    EXPECT_EQ(seen.leftText, "Song.mid\nLink.mid\n");
    EXPECT_FALSE(seen.rightHeadingVisible);
}

TEST_F(AddFilesTest, FilesAreTakenByTheirContentNotTheirName) {
    WarningSeen seen;
    AnswerWarning(seen);
    // text.mid holds text, sound.mid holds a square wave and song.wav holds a song, so each is
    // judged by its bytes.
    Start({File("text.mid", {'h', 'e', 'l', 'l', 'o', '\n'}), File("sound.mid", SquareWave(11025, 1, 2000)),
           File("song.wav", ChordSong())});
    // The text file is refused, and the other two keep the order they were given in.
    ASSERT_EQ(Model().rowCount(), 2);
    EXPECT_EQ(Model().Row(0)->Class(), AudioClass::Wave);
    EXPECT_EQ(Model().Row(0)->GetName(), "sound");
    EXPECT_EQ(Model().Row(1)->Class(), AudioClass::Smf);
    EXPECT_EQ(seen.leftText, "text.mid\n");
}

// What cannot be read is told apart from a format that is not supported, with the system's
// reason; a cut-off WAVE file is a format fault, a sound slower than the handheld plays has its
// own group with its rate.
TEST_F(AddFilesTest, FilesThatCannotBeReadAreListedWithTheirReason) {
    std::vector<uint8_t> truncated = SquareWave(11025, 1, 2000);
    // 30 bytes leave a WAVE file cut short, which counts as a format fault rather than an
    // unreadable file.
    truncated.resize(30);
    // A folder named like a song that holds nothing.
    QDir(files_.path()).mkpath("quiet.mid");
    WarningSeen seen;
    AnswerWarning(seen);
    // gone.mid does not exist, /dev/null is not a regular file, quiet.mid is an empty folder and
    // hum.wav plays at 6000 Hz.
    Start({QDir(files_.path()).filePath("gone.mid"), File("cut.wav", truncated), "/dev/null",
           QDir(files_.path()).filePath("quiet.mid"), File("hum.wav", SquareWave(6000, 1, 2000))});
    EXPECT_EQ(Model().rowCount(), 0);
    EXPECT_TRUE(seen.columnsVisible);
    EXPECT_EQ(seen.leftText, "cut.wav\n");
    EXPECT_TRUE(seen.unreadableVisible);
    // Each unreadable entry carries its reason: the system's text, the not-a-regular-file note, or
    // FolderFailureReason's text for a folder with no sound files.
    EXPECT_EQ(seen.unreadableText,
              "gone.mid: No such file or directory\n"
              "null: not a regular file\n"
              "quiet.mid: no MIDI or sound files in this folder\n");
    EXPECT_TRUE(seen.rateTooLowVisible);
    EXPECT_EQ(seen.rateTooLowText, "hum.wav: 6000 Hz\n");

    // Only unreadable files: the columns give way.
    AnswerWarning(seen);
    Frame().AddFiles({"/dev/null"});
    EXPECT_FALSE(seen.columnsVisible);
    EXPECT_EQ(seen.unreadableText, "null: not a regular file\n");
    EXPECT_FALSE(seen.rateTooLowVisible);
    EXPECT_TRUE(CModalSeams::UnansweredDialogs().isEmpty());
}

TEST(AddFailureTitles, FilesThatShareANameShowTheirFolder) {
    // A folder is added only to names that clash exactly. song.mid and Song.mid differ, one path
    // given twice is one file, and "/" has no file name, so it stands as it is.
    const struct {
        QStringList paths;
        QStringList titles;
    } kCases[] = {
        {{"/a/one.mid", "/b/two.mid"}, {"one.mid", "two.mid"}},
        {{"/a/song.mid", "/b/song.mid", "/b/other.mid"}, {"song.mid (in /a)", "song.mid (in /b)", "other.mid"}},
        {{"/a/song.mid", "/b/Song.mid"}, {"song.mid", "Song.mid"}},  // two names on this file system
        {{"/"}, {"/"}},
        {{"/a/song.mid", "/a/song.mid"}, {"song.mid", "song.mid"}},  // one file named twice
    };
    for (const auto& c : kCases) EXPECT_EQ(DisplayTitles(c.paths), c.titles) << c.paths.join(' ').toStdString();
}

TEST_F(AddFilesTest, TheWarningsTellApartFilesOfOneNameInTwoFolders) {
    WarningSeen seen;
    AnswerWarning(seen);
    Start({File("x/bad.mid", {'x'}), File("y/bad.mid", {'y'})});
    // Both files are refused and share one name, so each shows its full folder.
    EXPECT_EQ(seen.leftText, QString("bad.mid (in %1)\nbad.mid (in %2)\n")
                                 .arg(QDir(files_.path()).filePath("x"), QDir(files_.path()).filePath("y")));
}

// A folder stands for the sound files in and below it, by path; a link back up is not followed.
TEST_F(AddFilesTest, AFolderAddsItsSoundFilesInPathOrder) {
    // Deep.MID checks that upper-case extensions count, notes.txt is skipped by its extension, and
    // album/b/up links back to album and is not followed.
    Song("album/b/Deep.MID");
    Song("album/a.mid");
    File("album/c.wav", SquareWave(11025, 1, 2000));
    File("album/notes.txt", {'x'});
    ASSERT_TRUE(QFile::link(QDir(files_.path()).filePath("album"), QDir(files_.path()).filePath("album/b/up")));
    Start({QDir(files_.path()).filePath("album"), Song("single.mid")});
    // Path order puts album/a.mid before album/b/Deep.MID before album/c.wav. The single file
    // named after the folder comes last.
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "Deep", "c", "single"}));
    EXPECT_TRUE(CModalSeams::UnansweredDialogs().isEmpty());
}

TEST_F(AddFilesTest, AFileNamedBesideItsFolderIsReadOnce) {
    WarningSeen seen;
    AnswerWarning(seen);
    const QString bad = File("album/bad.mid", {'x'});
    // bad.mid is reached both through its folder and by its own name, and the warning lists it
    // once.
    Start({QDir(files_.path()).filePath("album"), bad});
    EXPECT_EQ(seen.leftText, "bad.mid\n");
}

TEST_F(AddFilesTest, TheAddFolderCommandTakesTheChosenFolderAndStartsThereNextTime) {
    Start();
    Song("picked/one.mid");
    Song("picked/sub/two.mid");
    const QString folder = QDir(files_.path()).filePath("picked");
    CModalSeams::QueueDirectory(folder);
    Frame().Action(ids::kCmdAddFolder)->trigger();
    EXPECT_EQ(Names(), (std::vector<std::string>{"one", "two"}));
    // An empty answer stands for a cancelled folder dialog. Nothing is added, but the dialog
    // opened at the folder chosen before.
    CModalSeams::QueueDirectory({});
    Frame().Action(ids::kCmdAddFolder)->trigger();
    EXPECT_EQ(CModalSeams::LastDialogFolder(), folder);
    EXPECT_EQ(Model().rowCount(), 2);
}

// The walk of a big folder runs inside the batch: Cancel while it lists stops the batch at once.
TEST_F(AddFilesTest, CancelWhileAFolderIsListedAddsNothing) {
    // 200 folders give the walk enough entries for Cancel to land while it runs.
    for (int i = 0; i < 200; ++i) Song(QString("big/%1/song.mid").arg(i));
    bool walking = false;
    ProgressWindowWatch watch([&](CProgressDlg& dialog) {
        QObject::connect(&dialog, &CProgressDlg::currentTextChanged, [&](const QString& text) {
            // The progress text shows the folder's name during the walk.
            if (text != "big") return;
            walking = true;
            dialog.findChild<QPushButton*>("cancelButton")->click();
        });
    });
    Start({QDir(files_.path()).filePath("big")});
    EXPECT_TRUE(walking);
    EXPECT_EQ(Model().rowCount(), 0);
    EXPECT_TRUE(CModalSeams::UnansweredDialogs().isEmpty());
    // The window is enabled again after the cancelled batch.
    EXPECT_TRUE(Frame().isEnabled());
}

TEST_F(AddFilesTest, ADroppedFolderAddsItsSoundFiles) {
    Start();
    Song("dropped/one.mid");
    Song("dropped/two.wav");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QDir(files_.path()).filePath("dropped"))});
    // The enter event must be accepted before a drop is delivered.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&Frame(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&Frame(), &drop);
    // Polled, because the rows may not be there yet when the drop event returns.
    ASSERT_TRUE(WaitUntil([&] { return Model().rowCount() == 2; }));
    EXPECT_EQ(Names(), (std::vector<std::string>{"one", "two"}));
}

TEST_F(AddFilesTest, ThirtyUnsupportedFilesFillBothColumnsAndEndInAnEllipsis) {
    QStringList paths;
    for (const QString& name : Numbered("bad", 30)) paths << File(name, {'x'});
    WarningSeen seen;
    AnswerWarning(seen);
    Start(paths);
    EXPECT_EQ(Model().rowCount(), 0);
    EXPECT_EQ(seen.leftHeading, "This file format is not supported.");
    EXPECT_FALSE(seen.rightHeadingVisible);
    EXPECT_EQ(seen.leftText, Lines(Numbered("bad", 13)));
    // Only one kind failed, so the right column carries names 14 to 25 under no heading of its
    // own.
    EXPECT_EQ(seen.rightText, Lines(Numbered("bad", 12, 14)) + "...");
}

TEST_F(AddFilesTest, FiveUnsupportedAndTwentyListedShowBothHeadings) {
    QStringList songs;
    for (const QString& name : Numbered("song", 20)) songs << Song(name);
    Start(songs);
    ASSERT_EQ(Model().rowCount(), 20);
    QStringList again;
    for (const QString& name : Numbered("bad", 5)) again << File(name, {'x'});
    // The 20 listed songs come again, after 5 new bad files.
    again << songs;
    WarningSeen seen;
    AnswerWarning(seen);
    Frame().AddFiles(again);
    EXPECT_EQ(Model().rowCount(), 20);
    EXPECT_EQ(seen.leftHeading, "This file format is not supported.");
    EXPECT_EQ(seen.leftText, Lines(Numbered("bad", 5)));
    EXPECT_TRUE(seen.rightHeadingVisible);
    EXPECT_EQ(seen.rightHeading, "The file is already in the list.");
    // 20 duplicates fill the right column with 12 names and an ellipsis.
    EXPECT_EQ(seen.rightText, Lines(Numbered("song", 12)) + "...");
}

TEST_F(AddFilesTest, CancelDuringTheThirdFileKeepsTheFirstTwoAndListsNothing) {
    QStringList paths;
    for (const QString& name : Numbered("song", 5)) paths << Song(name);
    QStringList shown;
    bool enabledDuringRun = true;
    ProgressWindowWatch watch([&](CProgressDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Adding...");
        QObject::connect(&dialog, &CProgressDlg::currentTextChanged, [&](const QString& text) {
            // The progress text names each file in turn, and Cancel at the third stops the batch
            // before that file is added.
            shown << text;
            // Records whether the main window stayed disabled at every step of the run.
            enabledDuringRun = enabledDuringRun && Frame().isEnabled();
            if (text == "song03.mid") dialog.findChild<QPushButton*>("cancelButton")->click();
        });
    });
    Start(paths);
    EXPECT_EQ(shown, Numbered("song", 3));
    EXPECT_FALSE(enabledDuringRun);
    // The first two files stay and the rest are not added.
    EXPECT_EQ(Names(), (std::vector<std::string>{"song01", "song02"}));
    EXPECT_TRUE(CModalSeams::UnansweredDialogs().isEmpty());
    EXPECT_TRUE(Frame().isEnabled());
}

TEST_F(AddFilesTest, EnterEscapeAndTheCloseBoxLeaveTheBatchRunning) {
    QStringList paths = {Song("one.mid"), Song("two.mid"), Song("three.mid")};
    ProgressWindowWatch watch([&](CProgressDlg& dialog) {
        QObject::connect(&dialog, &CProgressDlg::currentTextChanged, [&dialog](const QString& text) {
            if (text != "one.mid") return;
            // None of these counts as Cancel, so the batch carries on and adds all three files.
            QTest::keyClick(&dialog, Qt::Key_Return);
            QTest::keyClick(&dialog, Qt::Key_Escape);
            dialog.close();
        });
    });
    Start(paths);
    EXPECT_EQ(Model().rowCount(), 3);
}

TEST_F(AddFilesTest, TheAddCommandTakesTheChosenFilesAndStartsNextTimeInTheirFolder) {
    Start();
    const QStringList chosen = {Song("picked/one.mid"), Song("picked/two.mid")};
    CModalSeams::QueueOpenFileNames(chosen);
    Frame().Action(ids::kCmdAdd)->trigger();
    EXPECT_EQ(Names(), (std::vector<std::string>{"one", "two"}));

    // An empty selection is a cancelled dialog, which opened in the folder of the last chosen
    // file.
    CModalSeams::QueueOpenFileNames({});
    Frame().Action(ids::kCmdAdd)->trigger();
    EXPECT_EQ(CModalSeams::LastDialogFolder(), QFileInfo(chosen.back()).absolutePath());

    QStringList tooMany;
    // 700 long names that need not exist: the selection is refused as a whole with one message,
    // and nothing is added.
    for (int i = 0; i < 700; ++i)
        tooMany << QDir(files_.path()).filePath(QString("picked/%1.mid").arg(QString(60, 'x') + QString::number(i)));
    CModalSeams::QueueOpenFileNames(tooMany);
    Frame().Action(ids::kCmdAdd)->trigger();
    EXPECT_EQ(Model().rowCount(), 2);
    ASSERT_EQ(CModalSeams::MessagesShown().size(), 1u);
    EXPECT_EQ(CModalSeams::MessagesShown()[0].caption, "Tonaro");
    EXPECT_EQ(CModalSeams::MessagesShown()[0].text, "Too many files.");
    EXPECT_TRUE(CModalSeams::UnansweredDialogs().isEmpty());
}

}  // namespace
}  // namespace tonaro::test
