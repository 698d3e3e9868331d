// J-Pilot's user of the Palm Desktop stand-in: its home, its install list, and installing for it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "audio/LegacyCodePage.h"
#include "palm/FileSizeLimit.h"
#include "palm/InstallRows.h"
#include "palm/InstallTarget.h"
#include "palm/JPilotHome.h"
#include "palm/PalmDesktop.h"
#include "palm/PalmDesktopStandIn.h"

namespace tonaro {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    const Bytes bytes = ReadBytes(path);
    return {bytes.begin(), bytes.end()};
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class JPilotTest : public ::testing::Test {
protected:
    void SetUp() override {
        SelectLegacyCodePage(LegacyCodePage::Windows1252);
        root = fs::temp_directory_path() / ("tonaro-jpilot-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "home" / ".jpilot");
        home = CJPilotHome(root / "home" / ".jpilot");
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
    CJPilotHome home{""};
};

TEST_F(JPilotTest, HomeIsUnderJPilotHomeWhenSetElseUnderHome) {
    fs::create_directories(root / "other" / ".jpilot");
    fs::create_directories(root / "bare");
    const std::string h = (root / "home").string(), other = (root / "other").string(), bare = (root / "bare").string();
    const struct {
        const char* jpilotHome;
        const char* home;
        std::optional<fs::path> found;
    } cases[] = {
        {other.c_str(), h.c_str(), root / "other" / ".jpilot"},
        {nullptr, h.c_str(), root / "home" / ".jpilot"},
        {"", h.c_str(), root / "home" / ".jpilot"},
        {bare.c_str(), h.c_str(), std::nullopt},  // no .jpilot there: J-Pilot has not run
        {nullptr, bare.c_str(), std::nullopt},
        {nullptr, nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto found = CJPilotHome::Find(c.jpilotHome, c.home);
        EXPECT_EQ(found ? std::optional(found->Folder()) : std::nullopt, c.found)
            << (c.jpilotHome ? c.jpilotHome : "unset") << " " << (c.home ? c.home : "unset");
    }
}

TEST_F(JPilotTest, PathsGoAfterTheLinesAlreadyInTheList) {
    const fs::path list = home.InstallList();
    const struct {
        std::optional<std::string> before;
        std::string after;
    } cases[] = {
        {std::nullopt, "/db/A.PDB\n/db/B.PDB\n"},
        {"", "/db/A.PDB\n/db/B.PDB\n"},
        {"/old/X.PRC\n", "/old/X.PRC\n/db/A.PDB\n/db/B.PDB\n"},
        {"/old/X.PRC", "/old/X.PRC\n/db/A.PDB\n/db/B.PDB\n"},  // an unterminated last line stays whole
    };
    for (const auto& c : cases) {
        fs::remove(list);
        if (c.before) WriteText(list, *c.before);
        EXPECT_TRUE(AppendToInstallList(list, "/db/A.PDB"));
        EXPECT_TRUE(AppendToInstallList(list, "/db/B.PDB"));
        EXPECT_EQ(ReadText(list), c.after);
    }
    fs::remove(list);
    EXPECT_TRUE(AppendToInstallList(list, "db/C.PDB"));
    EXPECT_EQ(ReadText(list), (fs::current_path() / "db" / "C.PDB").string() + "\n");
}

TEST_F(JPilotTest, PathThatIsNoLineOfAtMostAThousandBytesIsRefused) {
    const fs::path list = home.InstallList();
    WriteText(list, "/old/X.PRC\n");
    const std::string longest = "/" + std::string(kMaxInstallListPath - 1, 'p');
    EXPECT_FALSE(AppendToInstallList(list, longest + "p"));
    EXPECT_FALSE(AppendToInstallList(list, "/db/Line\nBreak.PDB"));
    EXPECT_EQ(ReadText(list), "/old/X.PRC\n");
    EXPECT_TRUE(AppendToInstallList(list, longest));
    EXPECT_EQ(ReadText(list), "/old/X.PRC\n" + longest + "\n");
}

// A list that fills the disk halfway through a line is cut back to the lines before it, so J-Pilot
// never reads a cut path; a list that is a folder takes nothing.
TEST_F(JPilotTest, ListThatCannotTakeTheLineKeepsItsLines) {
    const fs::path list = home.InstallList();
    const std::string before = "/old/X.PRC\n";
    WriteText(list, before);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = before.size() + 5;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool appended = AppendToInstallList(list, "/db/A-much-longer-path.PDB");
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);
    EXPECT_FALSE(appended);
    EXPECT_EQ(ReadText(list), before);

    fs::remove(list);
    fs::create_directory(list);
    EXPECT_FALSE(AppendToInstallList(list, "/db/A.PDB"));
}

// Queuing a database again while the install list cannot take its line fails that entry alone:
// the database of its name that an earlier run queued, and that the list still names, stays.
TEST_F(JPilotTest, ListThatCannotTakeTheLineKeepsTheEarlierDatabaseOfTheName) {
    const InstallTarget target{"J-Pilot", home.DatabaseFolder().string(), CPalmDesktopStandIn::kJPilotUserId,
                               CPalmDesktopStandIn::kInstallMask, home.InstallList()};
    std::string earlierLines;
    for (int i = 0; i < 100; ++i) earlierLines += "/old/Earlier-" + std::to_string(i) + ".PDB\n";
    WriteText(home.InstallList(), earlierLines);
    InstallRows first;
    first.Add(SmfRow("music004"));
    CInstallObserver observer;
    ASSERT_EQ(QueueForNextHotSync(target, first.list, observer).succeeded, std::vector<int32_t>{0});
    const fs::path database = home.DatabaseFolder() / "music004.PDB";
    const Bytes earlier = ReadBytes(database);
    const std::string listed = ReadText(home.InstallList());
    ASSERT_EQ(listed, earlierLines + database.string() + "\n");

    InstallRows again;
    again.Add(SmfRow("music004"));
    InstallOutcome outcome;
    {
        // The list is full; the database itself would fit.
        const FileSizeLimit full(listed.size());
        ASSERT_LT(again.rows[0]->ConvertedSize(), listed.size());
        outcome = QueueForNextHotSync(target, again.list, observer);
    }
    EXPECT_TRUE(outcome.succeeded.empty());
    EXPECT_EQ(outcome.failed, std::vector<std::string>{"music004"});
    EXPECT_EQ(FilesIn(home.DatabaseFolder()), std::vector<std::string>{"music004.PDB"});
    EXPECT_TRUE(ReadBytes(database) == earlier) << "the earlier music004.PDB changed";
    ReadWrittenDatabase(database, *first.rows[0]);
    EXPECT_EQ(ReadText(home.InstallList()), listed);
}

// J-Pilot's home binds the stand-in without a Palm Desktop folder and offers its user after the
// Palm Desktop users; its databases go to our folder there and are listed for J-Pilot.
TEST_F(JPilotTest, JPilotUserComesLastAndGetsItsDatabasesListed) {
    CPalmDesktop alone(home);
    ASSERT_TRUE(alone.Bind(std::nullopt));
    ASSERT_EQ(alone.UserChoice().Users().size(), 1u);
    EXPECT_EQ(alone.UserChoice().Users()[0].name, "J-Pilot");

    fs::create_directories(root / "palm" / "Smith");
    CPalmDesktop desktop(home);
    ASSERT_TRUE(desktop.Bind((root / "palm").string()));
    const CInstallUserChoice choice = desktop.UserChoice();
    const std::vector<InstallUser> users = choice.Users();
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0].name, "Smith");
    EXPECT_EQ(users[1].name, "J-Pilot");
    EXPECT_EQ(choice.TargetFor(users[0].id).installFolder, (root / "palm" / "Smith" / "Install").string());

    const InstallTarget target = choice.TargetFor(users[1].id);
    EXPECT_EQ(target.userName, "J-Pilot");
    EXPECT_EQ(target.installFolder, home.DatabaseFolder().string());
    EXPECT_EQ(target.installList, home.InstallList());

    WriteText(home.InstallList(), "/old/X.PRC");
    InstallRows rows;
    rows.Add(SmfRow("Alarm"));
    rows.Add(WaveRow("alarm"));
    rows.Add(SmfRow("Bell"));
    CInstallObserver observer;
    const InstallOutcome outcome = QueueForNextHotSync(target, rows.list, observer);
    EXPECT_EQ(outcome.succeeded, (std::vector<int32_t>{0, 1, 2}));
    const std::vector<std::string> files = {"Alarm-001.PDB", "alarm-002.PDB", "Bell.PDB"};
    std::string expected = "/old/X.PRC\n";
    for (size_t i = 0; i < files.size(); ++i) {
        const fs::path file = home.DatabaseFolder() / files[i];
        expected += file.string() + "\n";
        EXPECT_EQ(ReadWrittenDatabase(file, *rows.rows[i]).header.name.substr(24), "0000" + std::to_string(i + 1));
    }
    EXPECT_EQ(ReadText(home.InstallList()), expected);
}

// In a home so deep that a longer name's path passes J-Pilot's line length, that entry fails: its
// file is removed and the next database takes its counter.
TEST_F(JPilotTest, EntryWhosePathJPilotCannotReadFailsAndIsRemoved) {
    fs::path deep = root / "home";
    for (int i = 0; i < 4; ++i) deep /= std::string(200, char('a' + i));
    // The database folder's path with its separator takes 990 bytes: "A.PDB" fits, "Long name.PDB"
    // does not.
    const size_t base = (deep / ".jpilot" / "Tonaro2" / "").string().size();
    ASSERT_LT(base, 900u);
    deep /= std::string(990 - base - 1, 'z');
    const CJPilotHome deepHome(deep / ".jpilot");
    fs::create_directories(deepHome.Folder());
    const InstallTarget target{"J-Pilot", deepHome.DatabaseFolder().string(), CPalmDesktopStandIn::kJPilotUserId,
                               CPalmDesktopStandIn::kInstallMask, deepHome.InstallList()};

    InstallRows rows;
    for (const char* name : {"A", "Long name", "C"}) rows.Add(SmfRow(name));
    CInstallObserver observer;
    const InstallOutcome outcome = QueueForNextHotSync(target, rows.list, observer);
    EXPECT_EQ(outcome.succeeded, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(outcome.failed, (std::vector<std::string>{"Long name"}));
    EXPECT_EQ(FilesIn(deepHome.DatabaseFolder()), (std::vector<std::string>{"A.PDB", "C.PDB"}));
    EXPECT_EQ(ReadWrittenDatabase(deepHome.DatabaseFolder() / "C.PDB", *rows.rows[2]).header.name.substr(24), "00002");
    EXPECT_EQ(ReadText(deepHome.InstallList()), (deepHome.DatabaseFolder() / "A.PDB").string() + "\n" +
                                                    (deepHome.DatabaseFolder() / "C.PDB").string() + "\n");
}

}  // namespace
}  // namespace tonaro
