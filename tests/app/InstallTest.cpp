// Install on next HotSync, its debug dump and Save Databases to Folder, driven through the real
// window with a Palm Desktop folder (and J-Pilot's home) made by each test.
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstring>
#include <filesystem>
#include <map>

#include "AppFixture.h"
#include "app/common/AppSettings.h"
#include "app/common/ResourceIds.h"
#include "app/common/TonaroDialog.h"
#include "palm/FileSizeLimit.h"
#include "palm/PalmDesktop.h"
#include "palm/PalmDesktopStandIn.h"
#include "palm/SoundDatabaseReader.h"
#include "preview/PreviewPlayer.h"

namespace tonaro::test {
namespace {

namespace fs = std::filesystem;
using namespace ids;

// The completion sentence shown both by a real install and by the debug dump.
const QString kHotSyncText = "The file(s) will be installed to the Palm OS device during the next HotSync operation.";

// A missing or unreadable file gives an empty vector, because the failed stream makes the iterator
// range empty.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// What one dialog of the install commands showed before the test answered it.
struct DialogSeen {
    // The CTonaroDialog id, compared with ids such as kInstallUserDlg to check the order in which
    // dialogs came.
    int id = 0;
    QString title;
    QString text;       // the completion sentence, or the failed names with their reasons
    QString folder;     // the completion's folder line, or the failure window's summary
    QStringList users;  // the user dialog's choices
    // Recorded only for the user dialog, after the test's user has been chosen and before the
    // dialog is answered.
    bool executeEnabled = false;
};

// The stand-in of a Palm Desktop folder with some of its functions replaced; every call of the
// install-mask functions is logged.
class CAlteredModule final : public CLibraryModule {
public:
    // The exports map is held by reference, so it must outlive the module; CAlteredLoader passes
    // its own member, so modules must not outlive their loader.
    CAlteredModule(std::unique_ptr<CLibraryModule> inner, const std::map<std::string, PalmExport, std::less<>>& exports)
        : inner_(std::move(inner)), exports_(exports) {}
    PalmExport Find(std::string_view name) const override {
        const auto found = exports_.find(name);
        return found != exports_.end() ? found->second : inner_->Find(name);
    }

private:
    std::unique_ptr<CLibraryModule> inner_;
    const std::map<std::string, PalmExport, std::less<>>& exports_;
};

class CAlteredLoader final : public CLibraryLoader {
public:
    explicit CAlteredLoader(std::map<std::string, PalmExport, std::less<>> exports) : exports_(std::move(exports)) {}
    std::unique_ptr<CLibraryModule> Open(const std::string& folder, const char* fileName) const override {
        auto inner = CStandInLoader(std::nullopt).Open(folder, fileName);
        return inner ? std::make_unique<CAlteredModule>(std::move(inner), exports_) : nullptr;
    }

private:
    std::map<std::string, PalmExport, std::less<>> exports_;
};

// Redirects JPILOT_HOME and XDG_DATA_HOME into the test's temporary folder and puts them and the
// current folder back in TearDown.
class InstallTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        root_ = fs::path(files_.path().toStdString());
        // No J-Pilot unless a test makes its home here.
        savedJPilotHome_ = qgetenv("JPILOT_HOME");
        // Whether the variable was set is kept apart from its value, so TearDown can unset it
        // again instead of leaving it set to an empty value.
        hadJPilotHome_ = qEnvironmentVariableIsSet("JPILOT_HOME");
        // The folder named here is not made, so J-Pilot appears only in tests that create its
        // .jpilot folder below it.
        qputenv("JPILOT_HOME", QByteArray::fromStdString((root_ / "jpilot-home").string()));
        // Kept because the debug-dump test changes the current folder.
        savedCurrent_ = QDir::currentPath();
        savedDataHome_ = qgetenv("XDG_DATA_HOME");
        hadDataHome_ = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        // The debug dump lands below this folder, at data/tonaro2/DebugFileDump, which the dump
        // tests check.
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((root_ / "data").string()));
    }
    void TearDown() override {
        // The base fixture's teardown runs first, then the environment and current folder are put
        // back.
        AppFixture::TearDown();
        QDir::setCurrent(savedCurrent_);
        if (hadDataHome_)
            qputenv("XDG_DATA_HOME", savedDataHome_);
        else
            qunsetenv("XDG_DATA_HOME");
        if (hadJPilotHome_)
            qputenv("JPILOT_HOME", savedJPilotHome_);
        else
            qunsetenv("JPILOT_HOME");
    }

    // A Palm Desktop folder with a sub-folder for each user, named by the "Path" value.
    fs::path PalmFolder(const QStringList& users, const QString& name = "palm") {
        const fs::path palm = root_ / name.toStdString();
        // With an empty list nothing is created, not even the Palm Desktop folder itself, so a
        // caller wanting an empty folder must make it.
        for (const QString& user : users) fs::create_directories(palm / user.toStdString());
        // Records the folder as the "Path" value that the app reads as its Palm Desktop folder.
        WritePalmDesktopPath(QString::fromStdString(palm.string()));
        return palm;
    }
    // Writes the value into the same native settings store the app reads; per the tests, only the
    // value 1 dumps.
    static void SetDebugMode(int value) {
        QSettings(QSettings::NativeFormat, QSettings::UserScope, kSettingsOrganization, kSettingsApplication)
            .setValue("Settings/DebugMode", value);
    }

    // Answers the next `count` dialogs after noting what they show: the user dialog with Execute
    // for `user_` (or the first user), the others with OK.
    void AnswerDialogs(int count) {
        for (int i = 0; i < count; ++i) AnswerNext(nullptr);
    }
    // Answers the next dialog with the button `button`, or as AnswerDialogs does when null.
    void AnswerNext(const char* button) {
        // Queued answers are used in order by the next modal dialogs, so they must be queued
        // before the command that opens those dialogs.
        CModalSeams::QueueDialogAnswer([this, button](QDialog& dialog) {
            DialogSeen seen;
            // Only CTonaroDialog dialogs are answered through here; tests that expect a
            // QMessageBox or QInputDialog queue their own answers.
            seen.id = static_cast<CTonaroDialog&>(dialog).DialogId();
            seen.title = dialog.windowTitle();
            if (auto* text = dialog.findChild<QLabel*>("doneText")) seen.text = text->text();
            if (auto* folder = dialog.findChild<QLabel*>("folderText")) seen.folder = folder->text();
            // A failure window's summary goes into the folder field, so Seen(...).folder checks
            // the completion line and the failure summary alike.
            if (auto* summary = dialog.findChild<QLabel*>("summaryText")) seen.folder = summary->text();
            if (auto* names = dialog.findChild<QPlainTextEdit*>("failedList")) seen.text = names->toPlainText();
            const char* answer = button ? button : "okButton";
            if (auto* combo = dialog.findChild<QComboBox*>("userNameCombo")) {
                for (int i = 0; i < combo->count(); ++i) seen.users << combo->itemText(i);
                // An empty user_ leaves the combo on its first choice.
                if (!user_.isEmpty()) combo->setCurrentText(user_);
                seen.executeEnabled = dialog.findChild<QPushButton*>("executeButton")->isEnabled();
                // An explicit button is clicked even on the user dialog; only with no button given
                // does it get Execute.
                if (!button) answer = "executeButton";
            }
            seen_.push_back(seen);
            // Clicking closes the dialog, so result() then holds the code the dialog set for that
            // button.
            dialog.findChild<QPushButton*>(answer)->click();
            return dialog.result();
        });
    }
    // The ids in the order the dialogs were answered.
    std::vector<int> SeenIds() const {
        std::vector<int> ids;
        for (const DialogSeen& seen : seen_) ids.push_back(seen.id);
        return ids;
    }
    // Returns the first dialog with the id, or a static empty record, so a missing dialog fails
    // the comparison instead of dereferencing nothing.
    const DialogSeen& Seen(int id) const {
        static const DialogSeen none;
        for (const DialogSeen& seen : seen_)
            if (seen.id == id) return seen;
        return none;
    }

    // Installs with answers for the user dialog and both result dialogs.
    void Install() {
        // The command runs its dialogs modally inside trigger(), so the answers are queued first;
        // some answers may go unused.
        AnswerDialogs(3);
        Frame().Action(kCmdInstall)->trigger();
    }

    // The converted size of every row, by name, to check the files against once the rows are gone.
    std::map<std::string, uint32_t> Sizes() const {
        // Captured before Install because written rows leave the model.
        std::map<std::string, uint32_t> sizes;
        // Keyed by name, so a repeated name keeps only the last row's size.
        for (int i = 0; i < Model().rowCount(); ++i) sizes[Model().Row(i)->GetName()] = Model().Row(i)->ConvertedSize();
        return sizes;
    }

    // Reads a written database back: readable by the core and as long as its entry's converted size,
    // found in `sizes` by the entry name that its record holds.
    struct WrittenDatabase {
        std::string name;
        std::string recordName;
    };
    // Uses EXPECT rather than ASSERT so the caller continues; on a failed read the record name is
    // empty and the size lookup then fails as well.
    static WrittenDatabase ReadBack(const fs::path& path, const std::map<std::string, uint32_t>& sizes) {
        const std::vector<uint8_t> bytes = ReadBytes(path);
        SoundDatabase database;
        const SoundDatabaseRead read = ReadSoundDatabase(bytes, database);
        EXPECT_TRUE(read.Ok() && database.records.size() == 1) << path << ": " << read.reason;
        const WrittenDatabase info{database.header.name, read.Ok() ? database.records[0].name : std::string()};
        const auto size = sizes.find(info.recordName);
        // The written file's length must equal the row's converted size, so that size counts the
        // whole database.
        EXPECT_TRUE(size != sizes.end() && bytes.size() == size->second) << path << ": " << info.recordName;
        return info;
    }
    static std::string Counter(const WrittenDatabase& info) {
        EXPECT_TRUE(info.name.starts_with("AlarmSound")) << info.name;
        // The counter is the last five characters of the database name; a name ending in 00002
        // gives "00002", and a name shorter than five is returned whole.
        return info.name.size() < 5 ? info.name : info.name.substr(info.name.size() - 5);
    }
    // Every file below `folder`, by its path relative to it, sorted.
    static std::vector<std::string> FilesBelow(const fs::path& folder) {
        std::vector<std::string> files;
        // The folder must exist, since the recursive iterator throws otherwise; folders are left
        // out, so empty ones add nothing.
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (!entry.is_directory()) files.push_back(fs::relative(entry.path(), folder).string());
        // Sorted so results compare without regard to directory order, and so std::set_difference
        // can use them.
        std::sort(files.begin(), files.end());
        return files;
    }

    fs::path root_;
    // The user the user dialog is switched to; empty keeps the dialog's first choice.
    QString user_;
    // Grows with every answered dialog; loops clear it between runs.
    std::vector<DialogSeen> seen_;
    QByteArray savedJPilotHome_;
    bool hadJPilotHome_ = false;
    QString savedCurrent_;
    QByteArray savedDataHome_;
    bool hadDataHome_ = false;
};

// Two checked rows "Alarm" and "alarm" count as one name, so they take -001 and -002; each
// database takes the next counter in the order it is written.
TEST_F(InstallTest, NamesSharedInAnyCaseTakeSuffixesAndEachWrittenDatabaseTakesTheNextCounter) {
    const fs::path palm = PalmFolder({"Smith"});
    const QStringList files = {Song("a/Alarm.mid"), Song("b/alarm.mid"), File("Bell.wav", SquareWave(11025, 1, 800))};
    const struct {
        bool alarmChecked;
        std::map<std::string, std::string> counters;  // file -> database counter
        std::vector<std::string> left;
    } kCases[] = {
        {true, {{"Alarm-001.PDB", "00001"}, {"alarm-002.PDB", "00002"}, {"Bell.PDB", "00003"}}, {}},
        // An unchecked entry does not count: the checked "alarm" keeps its plain name.
        {false, {{"alarm.PDB", "00001"}, {"Bell.PDB", "00002"}}, {"Alarm"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.alarmChecked);
        // Each case starts with an empty install folder so only its own files are counted.
        fs::remove_all(palm / "Smith" / "Install");
        Start(files);
        // Row 0 is "Alarm"; unchecking it leaves "alarm" with no other row of its name.
        Model().SetChecked(0, c.alarmChecked);
        const std::map<std::string, uint32_t> sizes = Sizes();
        Install();
        // Only the user and completion dialogs appear; the third queued answer goes unused.
        EXPECT_EQ(SeenIds(), (std::vector<int>{kInstallUserDlg, kInstallDoneDlg}));
        EXPECT_EQ(Seen(kInstallUserDlg).users, QStringList{"Smith"});
        EXPECT_EQ(Seen(kInstallDoneDlg).title, "Installation completed");
        EXPECT_EQ(Seen(kInstallDoneDlg).text, kHotSyncText);
        EXPECT_EQ(Seen(kInstallDoneDlg).folder, "The databases were written to the folder:\n" +
                                                    QString::fromStdString((palm / "Smith" / "Install").string()));
        std::map<std::string, std::string> counters;
        for (const std::string& file : FilesBelow(palm / "Smith" / "Install"))
            counters[file] = Counter(ReadBack(palm / "Smith" / "Install" / file, sizes));
        EXPECT_EQ(counters, c.counters);
        EXPECT_EQ(Names(), c.left);
        seen_.clear();
        // Resetting the app lets the next case Start a fresh window with all three files.
        app_.reset();
    }
}

TEST_F(InstallTest, AFailedEntryStaysListedAndTheNextDatabaseTakesItsCounter) {
    const fs::path install = PalmFolder({"Smith"}) / "Smith" / "Install";
    // A folder where B's database should go: B's file cannot be created.
    fs::create_directories(install / "B.PDB");
    // The three rows A, B and C are written in this order, so B fails between two successes.
    Start({Song("A.mid", 16), Song("B.mid"), Song("C.mid")});
    Frame().activateWindow();
    // The window must be active for the focus checks below to mean anything.
    ASSERT_TRUE(WaitUntil([&] { return Frame().isActiveWindow(); }));
    const std::map<std::string, uint32_t> sizes = Sizes();
    // A written row that is playing stops first.
    Select(0);
    Frame().Action(kCmdPlay)->trigger();
    // Playing row A must be stopped before its database is written and the row leaves.
    ASSERT_TRUE(View().Player().IsPlaying());
    Child<QPushButton>("installButton")->setFocus();
    Install();
    // One window tells the partial result at once: how many went where, and why B did not.
    EXPECT_EQ(SeenIds(), (std::vector<int>{kInstallUserDlg, kInstallFailedDlg}));
    EXPECT_EQ(Seen(kInstallFailedDlg).title, "Installation incomplete");
    EXPECT_EQ(Seen(kInstallFailedDlg).folder,
              "2 of 3 file(s) will be installed to the Palm OS device during the next "
              "HotSync operation. They were written to the folder:\n" +
                  QString::fromStdString(install.string()));
    // The reason is the system's message for the failed open of B's path, which is a folder.
    EXPECT_EQ(Seen(kInstallFailedDlg).text, "B \u2014 Is a directory\n");
    EXPECT_EQ(Counter(ReadBack(install / "A.PDB", sizes)), "00001");
    // C takes counter 00002, the one B did not use.
    EXPECT_EQ(Counter(ReadBack(install / "C.PDB", sizes)), "00002");
    EXPECT_EQ(Names(), (std::vector<std::string>{"B"}));
    EXPECT_FALSE(View().Player().IsPlaying());
    EXPECT_EQ(View().PlayingRow(), nullptr);
    EXPECT_TRUE(Frame().isEnabled());
    // B is still checked: the focus stays on Install.
    EXPECT_TRUE(Child<QPushButton>("installButton")->hasFocus());

    // Once B's way is clear it goes too; with the list empty the focus moves to Add.
    fs::remove(install / "B.PDB");
    // A new run counts from 00001 again, so B now takes it.
    Install();
    EXPECT_EQ(Counter(ReadBack(install / "B.PDB", sizes)), "00001");
    EXPECT_EQ(Model().rowCount(), 0);
    EXPECT_TRUE(Child<QPushButton>("addButton")->hasFocus());
    // With no rows left, Add becomes both the focused and the default button.
    EXPECT_TRUE(Child<QPushButton>("addButton")->isDefault());
}

TEST_F(InstallTest, OfAThousandAndOneEntriesOfOneNameTheLastTwoFailByTheirPlainNames) {
    const fs::path install = PalmFolder({"Smith"}) / "Smith" / "Install";
    QStringList songs;
    // 1001 songs; their names are replaced below, so the file names do not matter.
    for (int i = 0; i < 1001; ++i) songs << Song(QString::number(i) + ".mid");
    Start(songs);
    ASSERT_EQ(Model().rowCount(), 1001);
    // Entry names may differ in letter case only; these 1001 all count as one name.
    std::vector<std::string> names;
    // Each bit of i uppercases one letter: i = 5, binary 101, gives "AbCdefghij". Ten letters give
    // 1024 spellings, so the 1001 names are all different.
    for (int i = 0; i < 1001; ++i) {
        std::string name = "abcdefghij";
        for (int bit = 0; bit < 10; ++bit)
            if (i >> bit & 1) name[size_t(bit)] = char(std::toupper(name[size_t(bit)]));
        Model().SetName(i, name);
        names.push_back(name);
    }
    const std::map<std::string, uint32_t> sizes = Sizes();
    Install();
    EXPECT_EQ(SeenIds(), (std::vector<int>{kInstallUserDlg, kInstallFailedDlg}));
    // Suffixes run from -001 to -999, so at most 999 entries of one name are written; entries 999
    // and 1000 fail.
    const std::string taken = " \u2014 every file name from -001 to -999 is taken\n";
    EXPECT_EQ(Seen(kInstallFailedDlg).text, QString::fromStdString(names[999] + taken + names[1000] + taken));
    EXPECT_EQ(Names(), (std::vector<std::string>{names[999], names[1000]}));
    const std::vector<std::string> files = FilesBelow(install);
    ASSERT_EQ(files.size(), 999u);
    for (int i = 0; i < 999; ++i) {
        // Entry i takes suffix i + 1 in its own spelling: entry 0 is written as
        // "abcdefghij-001.PDB".
        const std::string file = names[size_t(i)] + QString::asprintf("-%03d.PDB", i + 1).toStdString();
        ASSERT_TRUE(fs::exists(install / file)) << file;
        // The record keeps the spelling of the entry's name, not the suffix.
        EXPECT_EQ(ReadBack(install / file, sizes).recordName, names[size_t(i)]);
    }
}

TEST_F(InstallTest, AnInstallFolderThatTakesNoFilesFailsEveryEntryAndKeepsThemAll) {
    const fs::path palm = PalmFolder({"Smith"});
    // A regular file where the install folder should be: it takes no files, even for root.
    std::ofstream(palm / "Smith" / "Install") << "not a folder";
    QStringList files;
    QString names;
    for (int i = 1; i <= 20; ++i) {
        const QString name = QString::asprintf("Song%02d", i);
        files << Song(name + ".mid");
        // The failure list shows only the first twelve names, followed by "...".
        if (i <= 12) names += name + " \u2014 Not a directory\n";
    }
    Start(files);
    Install();
    EXPECT_EQ(SeenIds(), (std::vector<int>{kInstallUserDlg, kInstallFailedDlg}));
    // When nothing at all is written the title is "Warning", not "Installation incomplete".
    EXPECT_EQ(Seen(kInstallFailedDlg).title, "Warning");
    EXPECT_EQ(Seen(kInstallFailedDlg).folder,
              "Nothing was written to the folder:\n" + QString::fromStdString((palm / "Smith" / "Install").string()));
    EXPECT_EQ(Seen(kInstallFailedDlg).text, names + "...");
    EXPECT_EQ(Model().rowCount(), 20);
    // The plain file is the only thing below the Palm Desktop folder; no database appears anywhere
    // else in it.
    EXPECT_EQ(FilesBelow(palm), (std::vector<std::string>{"Smith/Install"}));
    EXPECT_TRUE(Frame().isEnabled());
}

TEST_F(InstallTest, RenamedEntriesAreWrittenInsideTheInstallFolderAndNowhereElse) {
    const fs::path install = PalmFolder({"Smith"}) / "Smith" / "Install";
    Start({Song("One.mid"), Song("Two.mid"), Song("Three.mid")});
    // Names holding separators or "..", meant to point outside the install folder.
    const std::vector<std::string> typed = {"../Escape", "a/b", ".."};
    for (int i = 0; i < 3; ++i) Model().SetName(i, typed[size_t(i)]);
    const std::map<std::string, uint32_t> sizes = Sizes();
    // Every file below the test root, so any file written outside the install folder shows up in
    // the difference.
    const std::vector<std::string> before = FilesBelow(root_);
    Install();
    EXPECT_EQ(SeenIds(), (std::vector<int>{kInstallUserDlg, kInstallDoneDlg}));
    EXPECT_EQ(Model().rowCount(), 0);
    const std::vector<std::string> after = FilesBelow(root_);
    std::vector<std::string> added;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
    const fs::path relativeInstall = fs::relative(install, root_);
    std::vector<std::string> recordNames;
    for (const std::string& file : added) {
        // Each new file must sit directly in the install folder, whatever the typed name.
        EXPECT_EQ(fs::path(file).parent_path(), relativeInstall) << file;
        recordNames.push_back(ReadBack(root_ / file, sizes).recordName);
    }
    std::sort(recordNames.begin(), recordNames.end());
    // The records keep the typed names unchanged, even though the files stay inside the folder.
    EXPECT_EQ(recordNames, (std::vector<std::string>{"..", "../Escape", "a/b"}));
}

// The dump goes to the program's folder of the user's data, whatever folder it was started from.
TEST_F(InstallTest, DebugModeOneDumpsThePayloadsWithoutPalmDesktopAndTellsItDone) {
    SetDebugMode(1);
    ASSERT_TRUE(QDir().mkpath(files_.filePath("run")));
    // Started from another folder, so the test shows the dump does not go to the current folder.
    QDir::setCurrent(files_.filePath("run"));
    Start({Song("Tune.mid"), File("tune.wav", SquareWave(11025, 1, 800))});
    const std::map<std::string, uint32_t> sizes = Sizes();
    // Two answers are queued, yet only the completion dialog appears: the dump needs neither a
    // Palm Desktop folder nor a user.
    AnswerDialogs(2);
    Frame().Action(kCmdInstall)->trigger();
    EXPECT_EQ(SeenIds(), std::vector<int>{kInstallDoneDlg});
    EXPECT_EQ(Seen(kInstallDoneDlg).text, kHotSyncText);
    EXPECT_EQ(Model().rowCount(), 0);
    EXPECT_FALSE(fs::exists(root_ / "run" / "DebugFileDump"));
    const fs::path dump = root_ / "data" / "tonaro2" / "DebugFileDump";
    EXPECT_EQ(FilesBelow(dump), (std::vector<std::string>{"Tune-001.MID", "tune-002.WAV"}));
    // Each file is the entry's payload: the database without its 86-byte header and record entry
    // and the 38-byte record header.
    const struct {
        const char* file;
        const char* name;
        const char* magic;
    } kDumps[] = {{"Tune-001.MID", "Tune", "MThd"}, {"tune-002.WAV", "tune", "RIFF"}};
    for (const auto& d : kDumps) {
        const std::vector<uint8_t> bytes = ReadBytes(dump / d.file);
        // A converted size of 1000 bytes would give a 876-byte payload: 1000 minus 86 minus 38.
        EXPECT_EQ(bytes.size(), sizes.at(d.name) - 86 - 38) << d.file;
        ASSERT_GE(bytes.size(), 4u);
        // The payload begins with the file's own header, so a MIDI entry starts with MThd and a
        // WAV entry with RIFF.
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), d.magic) << d.file;
    }
}

TEST_F(InstallTest, ADumpFolderThatCannotBeMadeIsReportedAndTheEntriesStay) {
    SetDebugMode(1);
    // A plain file where the data folder would be, so the dump folder below it cannot be made.
    std::ofstream(root_ / "data") << "a file where the data folder would be";
    Start({Song("Tune.mid")});
    Frame().Action(kCmdInstall)->trigger();
    // No dialog was answered; the failure comes as a message recorded by CModalSeams.
    EXPECT_TRUE(seen_.empty());
    ASSERT_EQ(CModalSeams::MessagesShown().size(), 1u);
    const CModalSeams::MessageShown& message = CModalSeams::MessagesShown().front();
    EXPECT_EQ(message.icon, CModalSeams::Icon::Warning);
    const QString folder = QString::fromStdString((root_ / "data" / "tonaro2" / "DebugFileDump").string());
    EXPECT_EQ(message.text,
              QString("The folder \u201c%1\u201d for the debug dump cannot be made: Not a directory.").arg(folder));
    EXPECT_EQ(Names(), std::vector<std::string>{"Tune"});
    EXPECT_TRUE(Frame().isEnabled());
}

TEST_F(InstallTest, CancelKeepsTheEntriesNotYetReachedWhileWrittenOnesLeave) {
    const fs::path install = PalmFolder({"Smith"}) / "Smith" / "Install";
    Start({Song("s1.mid"), Song("s2.mid"), Song("s3.mid"), Song("s4.mid")});
    QStringList shown;
    // Starts true and is ANDed at each progress step, so a single step with the window enabled
    // makes it false.
    bool disabledDuringRun = true;
    ProgressWindowWatch watch([&](CProgressDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Installing...");
        QObject::connect(&dialog, &CProgressDlg::currentTextChanged, [&](const QString& text) {
            shown << text;
            disabledDuringRun = disabledDuringRun && !Frame().isEnabled();
            // Cancel is clicked while s2 is shown, yet s2 is still written: the database in
            // progress is finished before the run stops.
            if (text == "s2.PDB") dialog.findChild<QPushButton*>("cancelButton")->click();
        });
    });
    Install();
    EXPECT_EQ(shown, (QStringList{"s1.PDB", "s2.PDB"}));
    EXPECT_TRUE(disabledDuringRun);
    EXPECT_EQ(SeenIds(), (std::vector<int>{kInstallUserDlg, kInstallDoneDlg}));
    EXPECT_EQ(FilesBelow(install), (std::vector<std::string>{"s1.PDB", "s2.PDB"}));
    // s1 and s2 leave as written; s3 and s4 were never reached and stay.
    EXPECT_EQ(Names(), (std::vector<std::string>{"s3", "s4"}));
    EXPECT_TRUE(Frame().isEnabled());
}

TEST_F(InstallTest, FilesHandedOverAndCloseRequestsDuringARunWaitForItsEnd) {
    PalmFolder({"Smith"});
    Start({Song("s1.mid"), Song("s2.mid")});
    const QString late = Song("late.mid");
    bool closed = true;
    int rowsDuringRun = 0;
    ProgressWindowWatch watch([&](CProgressDlg& dialog) {
        QObject::connect(&dialog, &CProgressDlg::currentTextChanged, [&](const QString& text) {
            // Acts only once, at the first database.
            if (text != "s1.PDB") return;
            Frame().AddFiles({late});
            // Taken straight after AddFiles: still 2, so the handed-over file waits until the run
            // ends.
            rowsDuringRun = Model().rowCount();
            // A close asked for during the run is refused, so the window stays after the run.
            closed = Frame().close();
        });
    });
    Install();
    EXPECT_EQ(rowsDuringRun, 2);
    EXPECT_FALSE(closed);
    EXPECT_EQ(SeenIds(), (std::vector<int>{kInstallUserDlg, kInstallDoneDlg}));
    EXPECT_TRUE(Frame().isVisible());
    // The late file is added after the run, so the test waits for it; s1 and s2 have gone, leaving
    // 1 row.
    ASSERT_TRUE(WaitUntil([&] { return Model().rowCount() == 1; }));
    EXPECT_EQ(Names(), std::vector<std::string>{"late"});
}

TEST_F(InstallTest, WithNothingCheckedTheCommandsAreOffAndARunWritesAndTellsNothing) {
    const fs::path palm = PalmFolder({"Smith"});
    Start({Song("A.mid"), Song("B.mid")});
    Model().SetChecked(0, false);
    Model().SetChecked(1, false);
    EXPECT_FALSE(Frame().Action(kCmdInstall)->isEnabled());
    EXPECT_FALSE(Frame().Action(kCmdSaveToFolder)->isEnabled());
    AnswerDialogs(3);
    // The view's slot is called directly because the disabled action would not run the command.
    View().OnInstall();
    // The user dialog still appears, but with nothing checked no file is written and no result
    // dialog follows.
    EXPECT_EQ(SeenIds(), std::vector<int>{kInstallUserDlg});
    EXPECT_EQ(FilesBelow(palm), std::vector<std::string>{});
    EXPECT_EQ(Model().rowCount(), 2);
}

TEST_F(InstallTest, WithoutPalmDesktopTheWarningStopsOrLetsTheUserChooseTheFolder) {
    // Only DebugMode 1 dumps.
    SetDebugMode(2);
    Start({Song("A.mid")});
    const std::map<std::string, uint32_t> sizes = Sizes();
    // OK on the missing-folder warning ends the command, leaving the row and consuming the only
    // queued answer.
    AnswerNext("okButton");
    Frame().Action(kCmdInstall)->trigger();
    EXPECT_EQ(SeenIds(), std::vector<int>{kPalmDesktopMissingDlg});
    EXPECT_EQ(Model().rowCount(), 1);
    EXPECT_TRUE(CModalSeams::UnansweredDialogs().isEmpty());

    // Choosing the folder sets "Path", binds the libraries and goes on with the command.
    const fs::path palm = root_ / "chosen";
    fs::create_directories(palm / "Smith");
    seen_.clear();
    // Choose Folder takes its folder from the directory answer queued next, then the user and
    // completion dialogs follow.
    AnswerNext("chooseFolderButton");
    CModalSeams::QueueDirectory(QString::fromStdString(palm.string()));
    AnswerDialogs(2);
    Frame().Action(kCmdInstall)->trigger();
    EXPECT_EQ(SeenIds(), (std::vector<int>{kPalmDesktopMissingDlg, kInstallUserDlg, kInstallDoneDlg}));
    // The chosen folder is stored as the Palm Desktop path.
    EXPECT_EQ(FindPalmDesktopPath(), palm.string());
    EXPECT_EQ(FilesBelow(palm), std::vector<std::string>{"Smith/Install/A.PDB"});
    ReadBack(palm / "Smith" / "Install" / "A.PDB", sizes);
    EXPECT_EQ(Model().rowCount(), 0);
}

TEST_F(InstallTest, JPilotComesAfterThePalmDesktopUsersAndItsInstallListGainsTheWrittenPaths) {
    const fs::path home = root_ / "jpilot-home" / ".jpilot";
    fs::create_directories(home);
    // Lines already in the install list must be kept ahead of the new ones.
    std::ofstream(home / "jpilot.install") << "/old/Earlier.PDB\n/old/Other.PRC\n";
    PalmFolder({"Smith"});
    Start({Song("Alarm.mid"), File("Bell.wav", SquareWave(11025, 1, 800))});
    const std::map<std::string, uint32_t> sizes = Sizes();
    user_ = "J-Pilot";
    Install();
    EXPECT_EQ(SeenIds(), (std::vector<int>{kInstallUserDlg, kInstallDoneDlg}));
    EXPECT_EQ(Seen(kInstallUserDlg).users, (QStringList{"Smith", "J-Pilot"}));
    // J-Pilot's databases go to a Tonaro2 folder in its home, not under the Palm Desktop folder.
    const fs::path folder = home / "Tonaro2";
    EXPECT_EQ(FilesBelow(folder), (std::vector<std::string>{"Alarm.PDB", "Bell.PDB"}));
    ReadBack(folder / "Alarm.PDB", sizes);
    ReadBack(folder / "Bell.PDB", sizes);
    const std::vector<uint8_t> list = ReadBytes(home / "jpilot.install");
    // Each written path is appended as a line, in the order written, after the earlier lines.
    EXPECT_EQ(std::string(list.begin(), list.end()), "/old/Earlier.PDB\n/old/Other.PRC\n" +
                                                         (folder / "Alarm.PDB").string() + "\n" +
                                                         (folder / "Bell.PDB").string() + "\n");
    EXPECT_EQ(Model().rowCount(), 0);
}

TEST_F(InstallTest, SavingToAFolderWritesTheSameDatabasesAndKeepsTheRows) {
    Start({Song("Alarm.mid"), File("Bell.wav", SquareWave(11025, 1, 800)), Song("Off.mid")});
    // The unchecked Off row is neither written nor removed.
    Model().SetChecked(2, false);
    const std::map<std::string, uint32_t> sizes = Sizes();
    const fs::path folder = root_ / "card";
    fs::create_directories(folder);
    QStringList titles;
    ProgressWindowWatch watch([&](CProgressDlg& dialog) { titles << dialog.windowTitle(); });
    CModalSeams::QueueDirectory(QString::fromStdString(folder.string()));
    // Only the completion dialog comes; saving asks for no user.
    AnswerDialogs(2);
    Frame().Action(kCmdSaveToFolder)->trigger();
    EXPECT_EQ(titles, QStringList{"Saving..."});
    EXPECT_EQ(SeenIds(), std::vector<int>{kInstallDoneDlg});
    EXPECT_EQ(Seen(kInstallDoneDlg).title, "Databases saved");
    EXPECT_EQ(Seen(kInstallDoneDlg).text,
              QString("The file(s) were saved in the folder:\n%1").arg(QString::fromStdString(folder.string())));
    EXPECT_EQ(FilesBelow(folder), (std::vector<std::string>{"Alarm.PDB", "Bell.PDB"}));
    EXPECT_EQ(Counter(ReadBack(folder / "Alarm.PDB", sizes)), "00001");
    EXPECT_EQ(Counter(ReadBack(folder / "Bell.PDB", sizes)), "00002");
    // Saving keeps all rows, including the written ones.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alarm", "Bell", "Off"}));
    // The command sits in the File menu.
    QStringList fileMenu;
    // The first menu of the menu bar is taken as the File menu.
    for (QAction* action : Frame().menuBar()->actions().front()->menu()->actions()) fileMenu << action->text();
    EXPECT_TRUE(fileMenu.contains("&Save Databases to Folder..."));
}

// The chosen folder is the user's: a file of the same name is replaced only when the user says so.
TEST_F(InstallTest, SavingIntoAFolderThatHoldsTheNameAsksAndSkipKeepsTheFile) {
    Start({Song("Morning.mid"), Song("Noon.mid", 2)});
    const std::map<std::string, uint32_t> sizes = Sizes();
    const fs::path folder = root_ / "card";
    fs::create_directories(folder);
    CModalSeams::QueueDirectory(QString::fromStdString(folder.string()));
    // The first save writes both files; Noon is written second and takes 00002.
    AnswerDialogs(1);
    Frame().Action(kCmdSaveToFolder)->trigger();
    const std::vector<uint8_t> earlierMorning = ReadBytes(folder / "Morning.PDB");
    ASSERT_EQ(Counter(ReadBack(folder / "Noon.PDB", sizes)), "00002");

    QStringList questions;
    // One answer per question, in writing order: Skip for Morning, then Replace for Noon.
    for (const char* button : {"skipButton", "replaceButton"}) {
        CModalSeams::QueueDialogAnswer([&questions, button](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            if (!box) {
                ADD_FAILURE() << "expected the question, not " << dialog.windowTitle().toStdString();
                return int(QDialog::Rejected);
            }
            questions << box->windowTitle() + ": " + box->text();
            box->findChild<QPushButton*>(button)->click();
            return box->result();
        });
    }
    // The completion answer is queued after the two questions because it comes after them.
    AnswerDialogs(1);
    CModalSeams::QueueDirectory(QString::fromStdString(folder.string()));
    Frame().Action(kCmdSaveToFolder)->trigger();

    const QString in = QString::fromStdString(folder.string());
    EXPECT_EQ(
        questions,
        (QStringList{"Replace File: \u201cMorning.PDB\u201d already exists in \u201c" + in + "\u201d. Replace it?",
                     "Replace File: \u201cNoon.PDB\u201d already exists in \u201c" + in + "\u201d. Replace it?"}));
    EXPECT_EQ(SeenIds(), (std::vector<int>{kInstallDoneDlg, kInstallDoneDlg}));
    EXPECT_EQ(FilesBelow(folder), (std::vector<std::string>{"Morning.PDB", "Noon.PDB"}));
    // A skipped file is left byte for byte as it was.
    EXPECT_TRUE(ReadBytes(folder / "Morning.PDB") == earlierMorning) << "the skipped Morning.PDB changed";
    EXPECT_EQ(Counter(ReadBack(folder / "Morning.PDB", sizes)), "00001");
    // The one database written in this run.
    EXPECT_EQ(Counter(ReadBack(folder / "Noon.PDB", sizes)), "00001");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Morning", "Noon"}));
}

// The Palm Desktop libraries of other makers: the install folder is their root directory followed
// directly by the user directory; the install mask is reset after the completion dialog only when
// it is not set; without a conduit for "*.pdb" or without users the command ends silently.
TEST_F(InstallTest, TheLibrariesJoinTheFolderAsTheyAnswerAndTheMaskIsResetAfterTheCompletionDialog) {
    std::vector<std::string> log;
    const fs::path palm = root_ / "palm";
    const struct {
        const char* name;
        std::string root;  // as UmGetRootDirectory answers
        const char* extensions;
        int32_t maskSet;
        bool users;
        const char* installFolder;  // empty: nothing is written
        std::vector<std::string> log;
    } kCases[] = {
        {"trailing separator",
         palm.string() + "/",
         "*.prc;*.pdb",
         0,
         true,
         "palm/Smith/Install",
         {"dialog 105", "PltIsInstallMaskSet Smith 7", "PltResetInstallMask Smith 7"}},
        {"no separator",
         palm.string(),
         "*.prc;*.pdb",
         1,
         true,
         "palmSmith/Install",
         {"dialog 105", "PltIsInstallMaskSet Smith 7"}},
        {"no conduit for databases", palm.string() + "/", "*.prc;*.pqa", 0, true, "", {}},
        {"no users", palm.string() + "/", "*.prc;*.pdb", 0, false, "", {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(palm);
        // Cleared and remade every case so only this case's database can appear there.
        fs::remove_all(root_ / "palmSmith");
        fs::create_directories(c.users ? palm / "Smith" : palm);
        fs::create_directories(root_ / "palmSmith");
        log.clear();
        seen_.clear();
        // Copied out of the case so the lambdas below capture their own values.
        const std::string root = c.root;
        const std::string extensions = c.extensions;
        const int32_t maskSet = c.maskSet;
        // Builds a mask function that logs its name, the user and the mask it received, and
        // answers maskSet.
        const auto logged = [&log, maskSet](const char* function) {
            return std::function<PalmInstallMaskFn>([&log, function, maskSet](const char* user, uint32_t mask) {
                log.push_back(std::string(function) + " " + user + " " + std::to_string(mask));
                return maskSet;
            });
        };
        std::map<std::string, PalmExport, std::less<>> exports = {
            {"UmGetRootDirectory", std::function<PalmRootFn>([root](char* text, int32_t* size) {
                 // Copies at most *size characters into the buffer the caller gives.
                 std::strncpy(text, root.c_str(), size_t(*size));
                 return 0;
             })},
            {"PltGetInstallConduitInfo",
             std::function<PalmConduitInfoFn>([extensions](int32_t, uint8_t* record, int32_t*) {
                 // The mask written into the conduit record is the 7 seen in the log, so the mask
                 // functions receive what the conduit record holds.
                 const uint32_t mask = 7;
                 std::strcpy(reinterpret_cast<char*>(record + kConduitFolderOffset), "Install");
                 // Extensions without "*.pdb" mean no conduit takes databases, and the command
                 // ends without writing.
                 std::strcpy(reinterpret_cast<char*>(record + kConduitExtensionOffset), extensions.c_str());
                 std::memcpy(record + kConduitMaskOffset, &mask, sizeof mask);
                 return 0;
             })},
            {"PltIsInstallMaskSet", logged("PltIsInstallMaskSet")},
            {"PltResetInstallMask", logged("PltResetInstallMask")},
        };
        AppEnvironment environment;
        // Each start builds its Palm Desktop from this loader, which copies the replaced exports.
        environment.makePalmDesktop = [&exports] {
            return std::make_unique<CPalmDesktop>(std::make_unique<CAlteredLoader>(exports), std::nullopt);
        };
        WritePalmDesktopPath(QString::fromStdString(palm.string()));
        Start({Song("A.mid")}, environment);
        const std::map<std::string, uint32_t> sizes = Sizes();
        // A Palm Desktop folder without users first offers to make one; declined, the command ends.
        if (!c.users) CModalSeams::QueueDialogAnswer([](QDialog&) { return int(QDialog::Rejected); });
        // The user dialog: Execute must be enabled exactly when the folder has users; a dialog
        // without Execute is rejected.
        CModalSeams::QueueDialogAnswer([&](QDialog& dialog) {
            auto* execute = dialog.findChild<QPushButton*>("executeButton");
            if (!execute) return int(QDialog::Rejected);
            EXPECT_EQ(execute->isEnabled(), c.users);
            execute->click();
            return dialog.result();
        });
        // Logs the id of the dialog after the user dialog; in the first two cases it comes before
        // the mask calls.
        CModalSeams::QueueDialogAnswer([&](QDialog& dialog) {
            log.push_back("dialog " + std::to_string(static_cast<CTonaroDialog&>(dialog).DialogId()));
            return int(QDialog::Accepted);
        });
        Frame().Action(kCmdInstall)->trigger();
        EXPECT_EQ(log, c.log);
        // An empty install folder in the case means nothing may be written and the row stays.
        if (*c.installFolder) {
            EXPECT_EQ(FilesBelow(root_ / c.installFolder), std::vector<std::string>{"A.PDB"});
            ReadBack(root_ / c.installFolder / "A.PDB", sizes);
            EXPECT_EQ(Model().rowCount(), 0);
        } else {
            EXPECT_EQ(FilesBelow(palm), std::vector<std::string>{});
            EXPECT_EQ(Model().rowCount(), 1);
        }
        EXPECT_TRUE(CModalSeams::UnansweredDialogs().isEmpty());
        app_.reset();
        // Clears answers left over, so the next case starts with an empty queue.
        CModalSeams::Reset();
    }
}

// Save Databases to Folder tells its own result in one window: where the databases went, and for
// each one that did not, the system's reason; never in the install's words.
TEST_F(InstallTest, SavingTellsInOneWindowWhereTheDatabasesWentAndWhyOthersDidNot) {
    const fs::path card = root_ / "card";
    fs::create_directories(card);
    std::ofstream(root_ / "plain-file") << "not a folder";
    const QString cardText = QString::fromStdString(card.string());
    const struct {
        const char* name;
        fs::path folder;
        std::optional<rlim_t> fileSizeLimit;  // a disk that takes no more
        int id;
        const char* title;
        QString folderText;
        QString failed;
    } kCases[] = {
        {"all saved", card, {}, kInstallDoneDlg, "Databases saved", {}, {}},
        {"disk full for the long sound", card / "full", 4096, kInstallFailedDlg, "Some databases were not saved",
         "1 of 2 file(s) were saved in the folder:\n" + cardText + "/full", "Long \u2014 File too large\n"},
        {"a folder that takes no files",
         root_ / "plain-file",
         {},
         kInstallFailedDlg,
         "Databases not saved",
         "Nothing was written to the folder:\n" + QString::fromStdString((root_ / "plain-file").string()),
         "Short \u2014 Not a directory\nLong \u2014 Not a directory\n"},
    };
    Start({Song("Short.mid"), File("Long.wav", SquareWave(11025, 1, 11025))});
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        seen_.clear();
        // Made again each case, since the folder chooser's answer is consumed per run.
        fs::create_directories(card / "full");
        CModalSeams::QueueDirectory(QString::fromStdString(c.folder.string()));
        AnswerDialogs(1);
        {
            std::optional<FileSizeLimit> full;
            if (c.fileSizeLimit) full.emplace(*c.fileSizeLimit);
            Frame().Action(kCmdSaveToFolder)->trigger();
        }
        EXPECT_EQ(SeenIds(), std::vector<int>{c.id});
        EXPECT_EQ(Seen(c.id).title, c.title);
        if (c.id == kInstallFailedDlg) {
            EXPECT_EQ(Seen(c.id).folder, c.folderText);
            EXPECT_EQ(Seen(c.id).text, c.failed);
        }
        // Saving, failed or not, keeps both rows.
        EXPECT_EQ(Names(), (std::vector<std::string>{"Short", "Long"}));
    }
    QStringList intro;
    CModalSeams::QueueDirectory(QString::fromStdString((root_ / "plain-file").string()));
    // Reads the failure window's introduction line, shown once more for the plain file.
    CModalSeams::QueueDialogAnswer([&intro](QDialog& dialog) {
        if (auto* label = dialog.findChild<QLabel*>("failedIntro")) intro << label->text();
        return int(QDialog::Accepted);
    });
    Frame().Action(kCmdSaveToFolder)->trigger();
    EXPECT_EQ(intro, QStringList{"Failed to save the following audio data:"});
}

// A Palm Desktop folder without users offers to make one, so Install does not end at an empty
// list; a name that cannot be a folder is refused with a message and asked again.
TEST_F(InstallTest, APalmDesktopFolderWithoutUsersOffersToMakeOne) {
    const fs::path palm = PalmFolder({});
    // PalmFolder with no users does not make the folder, so it is made here.
    fs::create_directories(palm);
    Start({Song("A.mid")});
    const std::map<std::string, uint32_t> sizes = Sizes();
    QStringList prompts;
    // The first name is refused, then the prompt returns and "Smith" is made.
    for (const char* name : {".hidden", "Smith"}) {
        CModalSeams::QueueDialogAnswer([&prompts, name](QDialog& dialog) {
            auto* ask = qobject_cast<QInputDialog*>(&dialog);
            if (!ask) return int(QDialog::Rejected);
            prompts << ask->windowTitle() + ": " + ask->labelText();
            ask->setTextValue(name);
            return int(QDialog::Accepted);
        });
    }
    // After the user is made, the user dialog and the completion dialog still follow.
    AnswerDialogs(2);
    Frame().Action(kCmdInstall)->trigger();
    const QString prompt = "Make a Palm Desktop User: The Palm Desktop folder \u201c" +
                           QString::fromStdString(palm.string()) +
                           "\u201d has no users yet.\nName a user to make its folder there:";
    EXPECT_EQ(prompts, (QStringList{prompt, prompt}));
    ASSERT_EQ(CModalSeams::MessagesShown().size(), 1u);
    // Only the refused name brings a message; the prompt then appears again.
    EXPECT_TRUE(CModalSeams::MessagesShown().front().text.startsWith("\u201c.hidden\u201d cannot name a user folder"));
    EXPECT_EQ(SeenIds(), (std::vector<int>{kInstallUserDlg, kInstallDoneDlg}));
    EXPECT_EQ(Seen(kInstallUserDlg).users, QStringList{"Smith"});
    EXPECT_EQ(FilesBelow(palm), std::vector<std::string>{"Smith/Install/A.PDB"});
    ReadBack(palm / "Smith" / "Install" / "A.PDB", sizes);
}

// The Palm Desktop folder is read at every Install: a folder that came after the start, and its
// users, are offered, beside J-Pilot's user or in place of the warning.
TEST_F(InstallTest, EachInstallReadsThePalmDesktopFolderAgain) {
    for (const bool jpilot : {false, true}) {
        SCOPED_TRACE(jpilot);
        // A separate folder per case, so the second case finds no user left from the first.
        const fs::path palm = root_ / (jpilot ? "later-with-jpilot" : "later");
        if (jpilot) fs::create_directories(root_ / "jpilot-home" / ".jpilot");
        WritePalmDesktopPath(QString::fromStdString(palm.string()));
        Start({Song("A.mid")});
        // Made after Start, so the user must come from reading the folder at Install.
        fs::create_directories(palm / "Smith");
        user_ = "Smith";
        Install();
        EXPECT_EQ(SeenIds(), (std::vector<int>{kInstallUserDlg, kInstallDoneDlg}));
        EXPECT_EQ(Seen(kInstallUserDlg).users, (jpilot ? QStringList{"Smith", "J-Pilot"} : QStringList{"Smith"}));
        EXPECT_EQ(FilesBelow(palm), std::vector<std::string>{"Smith/Install/A.PDB"});
        seen_.clear();
        app_.reset();
        CModalSeams::Reset();
    }
}

// A user folder named "J-Pilot" beside J-Pilot's own user: the two read differently, and each
// sends the databases to its own place.
TEST_F(InstallTest, AUserFolderNamedLikeJPilotIsToldApartAndKeepsItsOwnPlace) {
    const fs::path home = root_ / "jpilot-home" / ".jpilot";
    fs::create_directories(home);
    const fs::path palm = PalmFolder({"J-Pilot"});
    const struct {
        const char* choice;
        fs::path folder;
        bool listed;  // in J-Pilot's install list
    } kCases[] = {
        {"J-Pilot (folder)", palm / "J-Pilot" / "Install", false},
        {"J-Pilot", home / "Tonaro2", true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.choice);
        // The install list is removed each case so its presence shows which choice wrote it.
        fs::remove(home / "jpilot.install");
        Start({Song("A.mid")});
        user_ = c.choice;
        Install();
        // The folder user is shown with "(folder)" so the two choices read differently.
        EXPECT_EQ(Seen(kInstallUserDlg).users, (QStringList{"J-Pilot (folder)", "J-Pilot"}));
        EXPECT_EQ(FilesBelow(c.folder), std::vector<std::string>{"A.PDB"});
        EXPECT_EQ(fs::exists(home / "jpilot.install"), c.listed);
        EXPECT_EQ(Model().rowCount(), 0);
        seen_.clear();
        app_.reset();
    }
}

// Where no folder stands in for Palm Desktop, the warning says what Choose Folder... does, and
// points to J-Pilot when it is installed but has not made its folder yet.
TEST_F(InstallTest, ThePalmDesktopWarningSaysWhatChooseFolderDoesAndPointsToJPilot) {
    const QByteArray savedPath = qgetenv("PATH");
    const fs::path bin = root_ / "bin";
    fs::create_directories(bin);
    const struct {
        const char* name;
        bool jpilotInstalled;
    } kCases[] = {{"without J-Pilot", false}, {"J-Pilot installed", true}};
    Start({Song("A.mid")});
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        if (c.jpilotInstalled) {
            // An executable file named jpilot is enough for it to count as installed.
            std::ofstream(bin / "jpilot") << "#!/bin/sh\n";
            fs::permissions(bin / "jpilot", fs::perms::owner_all);
        }
        // PATH holds only this folder, so J-Pilot is found only when the script was written there.
        qputenv("PATH", QByteArray::fromStdString(bin.string()));
        QString hint;
        // Reads the hint on the warning and accepts it, ending the command.
        CModalSeams::QueueDialogAnswer([&hint](QDialog& dialog) {
            if (auto* label = dialog.findChild<QLabel*>("hintText")) hint = label->text();
            return int(QDialog::Accepted);
        });
        Frame().Action(kCmdInstall)->trigger();
        // PATH is put back at once so that nothing after the command sees the reduced PATH.
        qputenv("PATH", savedPath);
        EXPECT_TRUE(hint.startsWith("Choose Folder... picks the folder that your sync tool installs from"))
            << hint.toStdString();
        const QString jpilot = "J-Pilot is installed: start it once so that it makes its folder \u201c" +
                               QString::fromStdString((root_ / "jpilot-home" / ".jpilot").string()) + "\u201d";
        // The .jpilot folder is never made here, so the hint mentions J-Pilot exactly when it is
        // installed.
        EXPECT_EQ(hint.contains(jpilot), c.jpilotInstalled) << hint.toStdString();
    }
}

}  // namespace
}  // namespace tonaro::test
