// The list's rules, as both front ends use them: names, one row per file, checks and the total.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio/LegacyCodePage.h"
#include "audio/SmfItem.h"
#include "palm/AudioList.h"

namespace tonaro {
namespace {

namespace fs = std::filesystem;

// A row for the file `path` with the name `name` and `payloadBytes` bytes of song.
std::unique_ptr<CAudioRow> RowOf(const std::string& path, const std::string& name, size_t payloadBytes = 30) {
    auto item = std::make_unique<CSmfItem>();
    const std::vector<uint8_t> bytes(payloadBytes, 0);
    item->SetSmfBytes(bytes.data(), uint32_t(bytes.size()));
    item->SetName(name);
    auto row = std::make_unique<CAudioRow>();
    row->InstallItem(std::move(item), AudioClass::Smf, path);
    return row;
}

std::vector<std::string> Names(const CAudioList& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.Count(); ++i) names.push_back(list.Row(i)->GetName());
    return names;
}

class AudioListTest : public ::testing::Test {
protected:
    void SetUp() override { SelectLegacyCodePage(LegacyCodePage::Windows1252); }
    void TearDown() override { SelectLegacyCodePage(LegacyCodePage::Windows1252); }
    CAudioList list_;
};

TEST_F(AudioListTest, ARepeatedNameTakesTheFirstFreeSuffixAndIsCutToMakeRoom) {
    const std::string forty(40, 'n');
    const struct {
        const char* path;
        std::string name;
        std::string listed;
    } kCases[] = {
        {"/a/Tune.mid", "Tune", "Tune"},
        {"/b/Tune.mid", "Tune", "Tune-001"},
        {"/c/Tune.mid", "Tune", "Tune-002"},
        {"/d/tune.mid", "tune", "tune"},  // names compare with their letter case
        {"/e/Tune-001.mid", "Tune-001", "Tune-001-001"},
        {"/a/long.mid", forty, std::string(31, 'n')},  // every name is cut to 31 bytes
        {"/b/long.mid", forty, std::string(27, 'n') + "-001"},
        {"/c/long.mid", forty, std::string(27, 'n') + "-002"},
    };
    for (const auto& c : kCases) {
        auto row = RowOf(c.path, c.name);
        EXPECT_EQ(list_.Add(row), ListAddResult::kAdded) << c.path;
        EXPECT_EQ(row, nullptr);
        EXPECT_EQ(list_.Row(list_.Count() - 1)->GetName(), c.listed) << c.path;
    }
    // A removed name is free again.
    list_.Remove(1);
    auto again = RowOf("/f/Tune.mid", "Tune");
    EXPECT_EQ(list_.Add(again), ListAddResult::kAdded);
    EXPECT_EQ(list_.Row(list_.Count() - 1)->GetName(), "Tune-001");
}

// Shift_JIS: a double-byte character across byte 27 goes whole, never half of it.
TEST_F(AudioListTest, TheCutBeforeASuffixKeepsWholeCharacters) {
    SelectLegacyCodePage(LegacyCodePage::ShiftJis);
    const std::string name = std::string(26, 'a') + "\u3042" + "bc";  // bytes 27 and 28 are one character
    for (const char* path : {"/a/x.mid", "/b/x.mid"}) {
        auto row = RowOf(path, name);
        ASSERT_EQ(list_.Add(row), ListAddResult::kAdded);
    }
    EXPECT_EQ(Names(list_), (std::vector<std::string>{name, std::string(26, 'a') + "-001"}));
}

TEST_F(AudioListTest, WhenEverySuffixIsTakenTheRowIsRefusedAndStaysWithTheCaller) {
    list_.Append(RowOf("/0/Tune.mid", "Tune"));
    for (int i = 1; i <= CAudioList::kMaxNameSuffix; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "Tune-%03d", i);
        list_.Append(RowOf("/" + std::to_string(i) + "/Tune.mid", name));
    }
    auto refused = RowOf("/last/Tune.mid", "Tune");
    EXPECT_EQ(list_.Add(refused), ListAddResult::kNoFreeName);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->GetName(), "Tune");
    EXPECT_EQ(list_.Count(), 1000);
    // The last free suffix is found.
    list_.Remove(list_.FindName("Tune-999"));
    EXPECT_EQ(list_.Add(refused), ListAddResult::kAdded);
    EXPECT_EQ(list_.Row(list_.Count() - 1)->GetName(), "Tune-999");
}

// The list holds files, not spellings: another way to reach a listed file is refused, another
// file whose name differs only in letter case is added.
TEST_F(AudioListTest, AnotherSpellingOfAListedFileIsAlreadyListedAnotherFileIsNot) {
    const fs::path root = fs::temp_directory_path() / ("tonaro-audio-list-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "sub");
    std::ofstream(root / "Song.mid") << "one";
    std::ofstream(root / "SONG.MID") << "two";
    fs::create_symlink(root / "Song.mid", root / "Link.mid");
    auto listed = RowOf((root / "Song.mid").string(), "Song");
    ASSERT_EQ(list_.Add(listed), ListAddResult::kAdded);
    const struct {
        fs::path path;
        ListAddResult result;
    } kCases[] = {
        {root / "sub" / ".." / "Song.mid", ListAddResult::kAlreadyListed},
        {root / "Link.mid", ListAddResult::kAlreadyListed},
        {root / "SONG.MID", ListAddResult::kAdded},
    };
    for (const auto& c : kCases) {
        auto row = RowOf(c.path.string(), c.path.stem().string());
        EXPECT_EQ(list_.Add(row), c.result) << c.path;
        EXPECT_EQ(row != nullptr, c.result != ListAddResult::kAdded) << c.path;
    }
    EXPECT_EQ(Names(list_), (std::vector<std::string>{"Song", "SONG"}));
    EXPECT_EQ(list_.FindPath((root / "Link.mid").string()), 0);
    EXPECT_EQ(list_.FindPath((root / "Other.mid").string()), -1);
    fs::remove_all(root);
}

// Choosing the other code page stores every name again; choosing the first brings them back.
TEST_F(AudioListTest, RefittingNamesToAnotherCodePageKeepsThemUniqueAndReversible) {
    SelectLegacyCodePage(LegacyCodePage::ShiftJis);
    const std::string alarm = "\u30a2\u30e9\u30fc\u30e0", bell = "\u30d9\u30eb\u97f3\u304c";  // both four characters
    for (const auto& [path, name] :
         {std::pair{"/a.mid", alarm}, {"/b.mid", bell}, {"/c.mid", std::string("Caf\u00e9")}}) {
        auto row = RowOf(path, name);
        ASSERT_EQ(list_.Add(row), ListAddResult::kAdded);
    }
    ASSERT_EQ(Names(list_), (std::vector<std::string>{alarm, bell, "Caf?"}));

    SelectLegacyCodePage(LegacyCodePage::Windows1252);
    EXPECT_EQ(list_.RefitNames(), (std::vector<int>{0, 1, 2}));
    const std::string suffixed = std::string("????") + "-001";  // apart, or it reads as a trigraph
    EXPECT_EQ(Names(list_), (std::vector<std::string>{"????", suffixed, "Caf\u00e9"}));
    EXPECT_EQ(list_.RefitNames(), std::vector<int>{});  // nothing changes twice

    SelectLegacyCodePage(LegacyCodePage::ShiftJis);
    EXPECT_EQ(list_.RefitNames(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Names(list_), (std::vector<std::string>{alarm, bell, "Caf?"}));

    // A row taken out (as Undo holds a deleted one) comes back stored for the code page of now.
    std::vector<std::unique_ptr<CAudioRow>> taken = list_.Take(0, 1);
    SelectLegacyCodePage(LegacyCodePage::Windows1252);
    list_.RefitNames();
    list_.Insert(0, std::move(taken.front()), true);
    EXPECT_EQ(Names(list_), (std::vector<std::string>{suffixed, "????", "Caf\u00e9"}));
}

// A rename is compared as stored: a name the code page turns into another row's is taken.
TEST_F(AudioListTest, ARenameToCharactersTheCodePageLacksIsStoredWithQuestionMarks) {
    for (const char* name : {"????", "Tune"}) {
        auto row = RowOf(std::string("/") + name + ".mid", name);
        ASSERT_EQ(list_.Add(row), ListAddResult::kAdded);
    }
    EXPECT_EQ(list_.Rename(1, "\u30a2\u30e9\u30fc\u30e0", "Tune"), ListRenameResult::kTaken);
    EXPECT_EQ(list_.Rename(1, "\u30d9\u30eb", "Tune"), ListRenameResult::kRenamed);
    EXPECT_EQ(list_.Row(1)->GetName(), "??");
    EXPECT_EQ(list_.Row(1)->Item()->GivenName(), "\u30d9\u30eb");
}

// Each step renames row 0 from the name it has, as an edit that began with that name.
TEST_F(AudioListTest, ARenameIsCutToThirtyOneBytesAndKeepsTheNameWhenEmptyOrTaken) {
    SelectLegacyCodePage(LegacyCodePage::ShiftJis);
    for (const char* name : {"First", "Second"}) {
        auto row = RowOf(std::string("/") + name + ".mid", name);
        ASSERT_EQ(list_.Add(row), ListAddResult::kAdded);
    }
    const std::string thirty(30, 'r');
    const struct {
        std::string typed;
        ListRenameResult result;
        std::string name;
    } kSteps[] = {
        {"First", ListRenameResult::kUnchanged, "First"},
        {"first", ListRenameResult::kRenamed, "first"},
        {std::string(35, 'r'), ListRenameResult::kRenamed, std::string(31, 'r')},
        {std::string(31, 'r') + "more", ListRenameResult::kUnchanged, std::string(31, 'r')},  // cut, it is the name
        {"", ListRenameResult::kRestored, std::string(31, 'r')},
        {"Second", ListRenameResult::kTaken, std::string(31, 'r')},
        {thirty + "\u3042", ListRenameResult::kRenamed, thirty},  // a character of bytes 31 and 32 goes whole
        {"Second ", ListRenameResult::kRenamed, "Second "},
    };
    for (const auto& step : kSteps) {
        const std::string before = list_.Row(0)->GetName();
        EXPECT_EQ(list_.Rename(0, step.typed, before), step.result) << step.typed;
        EXPECT_EQ(list_.Row(0)->GetName(), step.name) << step.typed;
        EXPECT_EQ(list_.Row(1)->GetName(), "Second");
    }
    EXPECT_EQ(list_.Rename(2, "Third", "Second"), ListRenameResult::kUnchanged);
}

TEST_F(AudioListTest, TheCheckedTotalCountsTheCheckedRowsThatTheInstallationGets) {
    for (size_t bytes : {100u, 200u, 400u}) {
        auto row = RowOf("/" + std::to_string(bytes) + ".mid", std::to_string(bytes), bytes);
        ASSERT_EQ(list_.Add(row), ListAddResult::kAdded);
    }
    const uint64_t header = list_.Row(0)->ConvertedSize() - 100;  // database and record headers
    EXPECT_EQ(list_.CheckedTotal(), 3 * header + 700);
    EXPECT_TRUE(list_.SetChecked(1, false));
    EXPECT_FALSE(list_.SetChecked(1, false));
    EXPECT_FALSE(list_.SetChecked(5, false));
    EXPECT_EQ(list_.CheckedTotal(), 2 * header + 500);
    const std::vector<InstallListEntry> entries = list_.InstallEntries();
    ASSERT_EQ(entries.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(entries[size_t(i)].row, list_.Row(i));
        EXPECT_EQ(entries[size_t(i)].checked, i != 1);
    }
    list_.Remove(0);
    EXPECT_EQ(list_.CheckedTotal(), header + 400);
    list_.SetChecked(1, false);
    EXPECT_EQ(list_.CheckedTotal(), 0u);
}

TEST_F(AudioListTest, SortingIsStableAndTellsWhereEachRowWent) {
    for (const char* name : {"b", "a", "B", "c"}) {
        auto row = RowOf(std::string("/") + name + "/x.mid", name);
        ASSERT_EQ(list_.Add(row), ListAddResult::kAdded);
    }
    list_.SetChecked(3, false);
    const auto caseless = [](const CAudioRow& a, const CAudioRow& b) {
        const char x = char(std::tolower(a.GetName()[0])), y = char(std::tolower(b.GetName()[0]));
        return x < y ? -1 : x > y ? 1 : 0;
    };
    EXPECT_EQ(list_.Sort(caseless, false), (std::vector<int>{1, 0, 2, 3}));
    EXPECT_EQ(Names(list_), (std::vector<std::string>{"a", "b", "B", "c"}));
    EXPECT_FALSE(list_.IsChecked(3));  // the check goes with its row
    EXPECT_EQ(list_.Sort(caseless, true), (std::vector<int>{3, 1, 2, 0}));
    EXPECT_EQ(Names(list_), (std::vector<std::string>{"c", "b", "B", "a"}));
    EXPECT_FALSE(list_.IsChecked(0));
}

TEST(ClockText, MinutesAndSecondsWithTheMinutesPastTheHour) {
    const struct {
        uint32_t seconds;
        const char* text;
    } cases[] = {{0, "00:00"}, {59, "00:59"}, {60, "01:00"}, {3599, "59:59"}, {3600, "00:00"}, {3725, "02:05"}};
    for (const auto& c : cases) EXPECT_EQ(ClockText(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace tonaro
