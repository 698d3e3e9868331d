/*
 * Drives CInstallRun over an InstallRows list and inspects the folder it fills. In kQueue mode
 * each checked row becomes a ".PDB" database, and in kDump mode its raw payload is written under
 * its class's extension. File titles come from the row names made safe: names that match ignoring
 * case get -001, -002 suffixes, and database names are "AlarmSound" plus the run's time and a
 * counter. The fixture gives each process a fresh folder and a fixed time, and records the global
 * progress bar from 0 to 100. The tests cover acceptors, replace questions, failures, cancelling
 * and the naming helpers.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "audio/LegacyCodePage.h"
#include "audio/ProgressState.h"
#include "palm/InstallNamer.h"
#include "palm/InstallRows.h"

namespace tonaro {
namespace {

namespace fs = std::filesystem;

// Collects each progress value the global progress state reports; BeginProgress passes this
// Recorder back as target on every call.
struct Recorder {
    std::vector<int32_t> positions;
    static void Callback(int, void* target, int32_t value) {
        static_cast<Recorder*>(target)->positions.push_back(value);
    }
};

// Inheriting InstallRows gives the tests Add, rows and list directly, with the rows owned by the
// fixture.
class InstallRunTest : public ::testing::Test, protected InstallRows {
protected:
    void SetUp() override {
        SelectLegacyCodePage(LegacyCodePage::Windows1252);
        // The process id keeps test processes running side by side out of each other's folders,
        // and remove_all clears a folder left by a crashed run.
        folder = fs::temp_directory_path() / ("tonaro-install-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        // tm_mon counts from 0, so 11 is December; the fields produce the "20261210040506" part of
        // each database name.
        time.tm_year = 2026 - 1900;
        time.tm_mon = 11;
        time.tm_mday = 10;
        time.tm_hour = 4;
        time.tm_min = 5;
        time.tm_sec = 6;
        // The bar runs from 0 to 100, so each written entry reports its share of the checked
        // entries scaled to 100.
        progress.BeginProgress(&recorder, &Recorder::Callback, 0, 100);
    }
    void TearDown() override {
        progress.EndProgress();
        fs::remove_all(folder);
    }

    // The base observer reacts to nothing, and no acceptor or replace question is given, so every
    // free name is written.
    InstallOutcome Run(InstallMode mode = InstallMode::kQueue) {
        CInstallObserver observer;
        return CInstallRun(mode, folder, time).Run(list, observer);
    }
    std::vector<std::string> Files() const { return FilesIn(folder); }
    Bytes Read(const std::string& name) const { return ReadBytes(folder / name); }
    // The database name is the zero-terminated field at the file's start, so reading the bytes as
    // a C string yields it.
    std::string DatabaseNameIn(const std::string& file) const {
        const Bytes bytes = Read(file);
        return std::string(reinterpret_cast<const char*>(bytes.data()));
    }

    fs::path folder;
    std::tm time{};
    CProgressState& progress = CProgressState::Global();
    Recorder recorder;
};

// "Alarm" and "alarm" match ignoring case, so both take suffixes in list order. The unchecked
// "BELL" is skipped, so "Bell" stays bare. Counters 1 to 3 follow the written entries.
TEST_F(InstallRunTest, NamesThatDifferInCaseGetSuffixesInListOrder) {
    Add(SmfRow("Alarm"));
    Add(SmfRow("alarm"));
    Add(SmfRow("BELL"), false);  // unchecked: not counted
    Add(SmfRow("Bell"));
    const InstallOutcome outcome = Run();
    EXPECT_EQ(outcome.succeeded, (std::vector<int32_t>{0, 1, 3}));
    EXPECT_TRUE(outcome.failed.empty());
    EXPECT_EQ(Files(), (std::vector<std::string>{"Alarm-001.PDB", "Bell.PDB", "alarm-002.PDB"}));
    EXPECT_EQ(DatabaseNameIn("Alarm-001.PDB"), "AlarmSound2026121004050600001");
    EXPECT_EQ(DatabaseNameIn("alarm-002.PDB"), "AlarmSound2026121004050600002");
    EXPECT_EQ(DatabaseNameIn("Bell.PDB"), "AlarmSound2026121004050600003");
    // Three checked entries report 100·1/3, 100·2/3 and 100·3/3, rounded to 33, 67 and 100.
    EXPECT_EQ(recorder.positions, (std::vector<int32_t>{33, 67, 100}));
}

// B has no SMF bytes, so its write fails and its partial file is deleted. C then takes counter 2,
// because only written databases advance the counter.
TEST_F(InstallRunTest, FailedDatabaseIsRemovedAndDoesNotAdvanceTheCounter) {
    Add(SmfRow("A"));
    Add(SmfRow("B", false));  // no SMF bytes: writing its record fails
    Add(SmfRow("C"));
    const InstallOutcome outcome = Run();
    EXPECT_EQ(outcome.succeeded, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(outcome.failed, (std::vector<std::string>{"B"}));
    // The entry's own data failed, not the system.
    EXPECT_EQ(outcome.reasons, (std::vector<InstallEntryState>{{InstallEntryStatus::kWriteFailed, 0}}));
    EXPECT_EQ(Files(), (std::vector<std::string>{"A.PDB", "C.PDB"}));
    EXPECT_EQ(DatabaseNameIn("C.PDB"), "AlarmSound2026121004050600002");
}

// The acceptor is asked before each whole file takes its name; a file it refuses never takes it,
// so an earlier file of that name stays, and its entry fails without advancing the counter.
TEST_F(InstallRunTest, RefusedFileNeverTakesItsNameAndDoesNotAdvanceTheCounter) {
    // B.PDB already holds other bytes; the acceptor refuses it, so those bytes survive and C still
    // gets counter 2.
    for (const char* name : {"A", "B", "C"}) Add(SmfRow(name));
    std::ofstream(folder / "B.PDB") << "earlier";
    std::vector<std::string> offered;
    const InstallAcceptor accept = [&](const fs::path& file) {
        EXPECT_EQ(file.parent_path(), folder);
        offered.push_back(file.filename().string());
        return file.filename() != "B.PDB";
    };
    CInstallObserver observer;
    const InstallOutcome outcome = CInstallRun(InstallMode::kQueue, folder, time, accept).Run(list, observer);
    EXPECT_EQ(offered, (std::vector<std::string>{"A.PDB", "B.PDB", "C.PDB"}));
    EXPECT_EQ(outcome.succeeded, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(outcome.failed, (std::vector<std::string>{"B"}));
    EXPECT_EQ(Files(), (std::vector<std::string>{"A.PDB", "B.PDB", "C.PDB"}));
    EXPECT_EQ(Read("B.PDB"), (Bytes{'e', 'a', 'r', 'l', 'i', 'e', 'r'}));
    EXPECT_EQ(ReadWrittenDatabase(folder / "C.PDB", *rows[2]).header.name, "AlarmSound2026121004050600002");
}

// A database is written under a temporary name first, yet ends up as any new file of the user's
// would: readable by others as the umask allows, with no temporary file left beside it.
TEST_F(InstallRunTest, WrittenFilesGetTheModeOfANewFileAndNoTemporaryIsLeft) {
    Add(SmfRow("Alarm"));
    // A umask of 022 should leave a new file at 0644, which the permissions check below expects.
    // The old mask is restored right after the run so that a failed check cannot leak it.
    const mode_t saved = ::umask(022);
    const InstallOutcome outcome = Run();
    ::umask(saved);
    ASSERT_EQ(outcome.succeeded, std::vector<int32_t>{0});
    EXPECT_EQ(Files(), std::vector<std::string>{"Alarm.PDB"});
    EXPECT_EQ(fs::status(folder / "Alarm.PDB").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

// Answers the questions of a run in order, and notes what they were about.
class ScriptedQuestion : public CReplaceQuestion {
public:
    // Answers are handed out in the order the run asks. A question beyond the script fails the
    // test and cancels, so extra questions cannot loop.
    explicit ScriptedQuestion(std::vector<ReplaceAnswer> answers) : answers_(std::move(answers)) {}
    ReplaceAnswer AskReplace(const std::string& fileName) override {
        asked.push_back(fileName);
        if (asked.size() > answers_.size()) {
            ADD_FAILURE() << "unexpected question about " << fileName;
            return ReplaceAnswer::kCancel;
        }
        return answers_[asked.size() - 1];
    }
    std::vector<std::string> asked;

private:
    std::vector<ReplaceAnswer> answers_;
};

// A folder of the user's that holds A.PDB and B.PDB: saving A, B and C asks about A and B, and
// each answer does what it says; C, new to the folder, is written without a question.
TEST_F(InstallRunTest, FilesTheFolderHeldAreReplacedOnlyAsTheUserAnswers) {
    using R = ReplaceAnswer;
    // Each case starts from a fresh folder where an earlier run wrote A and B. Only those two can
    // raise a question, and C, new to the folder, is written without one.
    for (const char* name : {"A", "B", "C"}) Add(SmfRow(name));
    const struct {
        const char* what;
        std::vector<R> answers;
        std::vector<std::string> asked;
        std::vector<int32_t> succeeded;  // C is written when 2 is among them
    } kCases[] = {
        {"replace each", {R::kReplace, R::kReplace}, {"A.PDB", "B.PDB"}, {0, 1, 2}},
        {"skip the first", {R::kSkip, R::kReplace}, {"A.PDB", "B.PDB"}, {1, 2}},
        {"skip both", {R::kSkip, R::kSkip}, {"A.PDB", "B.PDB"}, {2}},
        {"replace all", {R::kReplaceAll}, {"A.PDB"}, {0, 1, 2}},
        {"cancel at the first", {R::kCancel}, {"A.PDB"}, {}},
        {"cancel at the second", {R::kReplace, R::kCancel}, {"A.PDB", "B.PDB"}, {0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        InstallRows earlier;
        for (const char* name : {"A", "B"}) earlier.Add(SmfRow(name));
        CInstallObserver observer;
        // The earlier run has no question object and writes into an empty folder, so it puts down
        // A and B without asking.
        ASSERT_EQ(CInstallRun(InstallMode::kQueue, folder, time).Run(earlier.list, observer).succeeded.size(), 2u);
        const Bytes earlierA = Read("A.PDB"), earlierB = Read("B.PDB");

        ScriptedQuestion question(c.answers);
        const InstallOutcome outcome =
            CInstallRun(InstallMode::kQueue, folder, time, {}, &question).Run(list, observer);
        EXPECT_EQ(question.asked, c.asked);
        EXPECT_EQ(outcome.succeeded, c.succeeded);
        EXPECT_TRUE(outcome.failed.empty());
        const bool cWritten = std::count(c.succeeded.begin(), c.succeeded.end(), 2) > 0;
        EXPECT_EQ(Files(), cWritten ? (std::vector<std::string>{"A.PDB", "B.PDB", "C.PDB"})
                                    : (std::vector<std::string>{"A.PDB", "B.PDB"}));
        // Every entry not written must still hold the earlier run's bytes, which remain readable
        // as that run's database.
        const Bytes* kept[] = {&earlierA, &earlierB};
        for (int32_t i = 0; i < 3; ++i) {
            const fs::path file = folder / (rows[size_t(i)]->GetName() + ".PDB");
            if (std::count(c.succeeded.begin(), c.succeeded.end(), i)) {
                ReadWrittenDatabase(file, *rows[size_t(i)]);
            } else if (i < 2) {
                EXPECT_TRUE(Read(file.filename().string()) == *kept[i]) << file << " was replaced";
                ReadWrittenDatabase(file, *earlier.rows[size_t(i)]);
            }
        }
    }
}

// Renamed entries may hold separators and dots: their files stay in the install folder, and their
// records keep the names as typed.
TEST_F(InstallRunTest, NamesWithSeparatorsAndDotsAreWrittenInsideTheFolderOnly) {
    // "a/b" and "a\\b" both become the title "a_b", so they collide and take -001 and -002.
    // "../Escape", ".." and "CON" are rewritten by SafeFileTitle, while each record keeps the name
    // as typed.
    const std::vector<std::string> names = {"../Escape", "a/b", "..", "a\\b", "CON"};
    for (const std::string& name : names) {
        Add(SmfRow("Plain"));
        rows.back()->SetName(name);
    }
    const fs::path install = folder / "install";
    fs::create_directory(install);
    CInstallObserver observer;
    const InstallOutcome outcome = CInstallRun(InstallMode::kQueue, install, time).Run(list, observer);
    EXPECT_EQ(outcome.succeeded.size(), names.size());
    // Only the install subfolder may appear in the outer folder; no name may reach it through
    // "..".
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"install"}));
    const std::vector<std::string> files = {"___Escape.PDB", "a_b-001.PDB", "__.PDB", "a_b-002.PDB", "_CON.PDB"};
    EXPECT_EQ(FilesIn(install),
              (std::vector<std::string>{"_CON.PDB", "__.PDB", "___Escape.PDB", "a_b-001.PDB", "a_b-002.PDB"}));
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(RecordName(ReadWrittenDatabase(install / files[i], *rows[i])), names[i]);
}

TEST_F(InstallRunTest, FileThatCannotBeCreatedIsListedByFileNameAndDoesNotMoveTheBar) {
    for (const char* name : {"A", "X", "B", "X"}) Add(SmfRow(name));
    // A directory already named X-002.PDB makes creating the second X's file fail with EISDIR. The
    // failure is reported under the file title "X-002", not the row name.
    fs::create_directory(folder / "X-002.PDB");
    const InstallOutcome outcome = Run();
    EXPECT_EQ(outcome.failed, (std::vector<std::string>{"X-002"}));
    EXPECT_EQ(outcome.reasons, (std::vector<InstallEntryState>{{InstallEntryStatus::kCannotCreate, EISDIR}}));
    EXPECT_EQ(outcome.succeeded, (std::vector<int32_t>{0, 1, 2}));
    // Four checked entries step the bar by 25. The failed entry reports no step, so the bar ends
    // at 75.
    EXPECT_EQ(recorder.positions, (std::vector<int32_t>{25, 50, 75}));
}

// The third row's file "alarm-001.PDB" would match the already assigned "Alarm-001.PDB" ignoring
// case, so it takes its own suffix rather than overwrite it.
TEST_F(InstallRunTest, NoFileIsWrittenTwice) {
    Add(SmfRow("Alarm"));
    Add(SmfRow("Alarm"));
    Add(SmfRow("alarm-001"));
    const InstallOutcome outcome = Run();
    EXPECT_EQ(outcome.succeeded.size(), 3u);
    EXPECT_EQ(Files(), (std::vector<std::string>{"Alarm-001.PDB", "Alarm-002.PDB", "alarm-001-001.PDB"}));
}

// Suffixes run only from -001 to -999, so the 1000th and 1001st "Tick" fail with kNoFreeName and
// error 0. kDump mode names the files .MID.
TEST_F(InstallRunTest, ThousandthEntryOfOneNameFails) {
    for (int i = 0; i < 1001; ++i) Add(SmfRow("Tick"));
    const InstallOutcome outcome = Run(InstallMode::kDump);
    EXPECT_EQ(outcome.succeeded.size(), 999u);
    EXPECT_EQ(outcome.failed, (std::vector<std::string>{"Tick", "Tick"}));
    EXPECT_EQ(outcome.reasons, std::vector<InstallEntryState>(2, {InstallEntryStatus::kNoFreeName, 0}));
    const std::vector<std::string> files = Files();
    ASSERT_EQ(files.size(), 999u);
    EXPECT_EQ(files.front(), "Tick-001.MID");
    EXPECT_EQ(files.back(), "Tick-999.MID");
}

// Dumped files hold exactly what WritePayload gives for each item. The SMF and WAVE rows share
// "Tune", so both are suffixed, and dumping assigns no database name.
TEST_F(InstallRunTest, DumpWritesPayloadsWithTheExtensionOfTheirClass) {
    Add(SmfRow("Tune"));
    Add(WaveRow("Tune"));
    const InstallOutcome outcome = Run(InstallMode::kDump);
    EXPECT_EQ(outcome.succeeded, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(Files(), (std::vector<std::string>{"Tune-001.MID", "Tune-002.WAV"}));
    CMemoryFile smf, wave;
    rows[0]->Item()->WritePayload(smf);
    rows[1]->Item()->WritePayload(wave);
    EXPECT_EQ(Read("Tune-001.MID"), smf.Bytes());
    EXPECT_EQ(Read("Tune-002.WAV"), wave.Bytes());
    EXPECT_TRUE(rows[0]->DatabaseName().empty());
}

// Requests cancel through the global progress state on the second message pump. The recorded texts
// show which entries were started.
class CancelOnSecondPump : public CInstallObserver {
public:
    void PumpMessages() override {
        if (++pumps_ == 2) CProgressState::Global().RequestCancel();
    }
    void SetCurrentText(const std::string& fileName) override { texts.push_back(fileName); }
    std::vector<std::string> texts;

private:
    int pumps_ = 0;
};

// Cancelling while "Two" is written still finishes it; "Three" is never announced or written, and
// nothing is reported failed.
TEST_F(InstallRunTest, CancelStopsAfterTheEntryBeingWritten) {
    for (const char* name : {"One", "Two", "Three"}) Add(SmfRow(name));
    CancelOnSecondPump observer;
    const InstallOutcome outcome = CInstallRun(InstallMode::kQueue, folder, time).Run(list, observer);
    EXPECT_EQ(outcome.succeeded, (std::vector<int32_t>{0, 1}));
    EXPECT_TRUE(outcome.failed.empty());
    EXPECT_EQ(observer.texts, (std::vector<std::string>{"One.PDB", "Two.PDB"}));
}

// With no checked entry, the run creates no file and never calls the progress callback.
TEST_F(InstallRunTest, NothingCheckedWritesNothing) {
    Add(SmfRow("Quiet"), false);
    const InstallOutcome outcome = Run();
    EXPECT_TRUE(outcome.succeeded.empty() && outcome.failed.empty());
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(recorder.positions.empty());
}

// Inputs are UTF-8. Letters of Windows-1252 that have a lower-case partner are mapped, including
// the four outside Latin-1. Other characters and an incomplete sequence pass through unchanged.
TEST(InstallNamer, LowerCasesTheLettersOfTheLegacyCodePage) {
    const std::pair<const char*, const char*> cases[] = {
        {"Alarm ABC", "alarm abc"},
        {"\u00C9T\u00C9", "\u00E9t\u00E9"},                        // accented capitals
        {"\u0152\u0160\u017D\u0178", "\u0153\u0161\u017E\u00FF"},  // the four outside Latin-1
        {"\u00D7\u00DF", "\u00D7\u00DF"},                          // multiplication sign and sharp s have no partner
        {"\u30A2\u30E9\u30FC\u30E0", "\u30A2\u30E9\u30FC\u30E0"},
        {"bad\xC3", "bad\xC3"},  // a cut sequence is kept as it is
    };
    for (const auto& [name, lower] : cases) EXPECT_EQ(LowerCaseName(name), lower) << name;
}

// SafeFileTitle replaces separators, the characters ?"<>|:*, control characters and DEL with '_'.
// It turns a leading dot into '_' and an empty name into "_", and prefixes '_' to device names
// such as CON, NUL, COM1 or LPT9, even with an extension or trailing spaces. COM0 and CONSOLE are
// left alone.
TEST(InstallNamer, FileTitlesNeverLeaveTheFolderNorHide) {
    const std::pair<const char*, const char*> cases[] = {
        {"Alarm", "Alarm"},
        {"../Escape", "___Escape"},
        {"a/b\\c", "a_b_c"},
        {".", "_"},
        {"...", "___"},
        {".hidden", "_hidden"},
        {"a..b.", "a..b."},  // dots inside or at the end are kept
        {"", "_"},
        {"Why? \"Now\" <a|b>: *", "Why_ _Now_ _a_b__ _"},
        {"Tab\tBell\a\x7F", "Tab_Bell__"},
        {"CON", "_CON"},
        {"nul.x", "_nul.x"},  // Windows takes the part before the dot as the device
        {"Com1  ", "_Com1  "},
        {"LPT9", "_LPT9"},
        {"COM0", "COM0"},
        {"CONSOLE", "CONSOLE"},
        {"\u30A2\u30E9\u30FC\u30E0", "\u30A2\u30E9\u30FC\u30E0"},
    };
    for (const auto& [name, title] : cases) EXPECT_EQ(SafeFileTitle(name), title) << name;
}

}  // namespace
}  // namespace tonaro
