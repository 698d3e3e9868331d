// Names in the handheld's code page: the bytes written, what the handheld shows of them, what is
// missing, and which code page stored bytes came from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/LegacyCodePage.h"

namespace tonaro {
namespace {

constexpr auto kWestern = LegacyCodePage::Windows1252;
constexpr auto kJapanese = LegacyCodePage::ShiftJis;

// "アラーム" (alarm) in katakana, and its Shift_JIS bytes worked out from the code table.
constexpr const char* kAlarm = "\u30a2\u30e9\u30fc\u30e0";
constexpr const char* kAlarmShiftJis = "\x83\x41\x83\x89\x81\x5b\x83\x80";

TEST(LegacyCodePageTest, EncodesEachCharacterInTheChosenCodePage) {
    const struct {
        const char* utf8;
        LegacyCodePage codePage;
        std::string bytes;
    } kCases[] = {
        {kAlarm, kJapanese, kAlarmShiftJis},
        {kAlarm, kWestern, "????"},
        {"Caf\u00e9", kWestern, "Caf\xe9"},
        {"Caf\u00e9", kJapanese, "Caf?"},
        {"\u20ac1 \u2460", kJapanese, "?1 \x87\x40"},  // no euro sign; circled 1 is Windows' own
        {"\u20ac1 \u2460", kWestern,
         "\x80"
         "1 ?"},
    };
    for (const auto& c : kCases) EXPECT_EQ(EncodeLegacy(c.utf8, c.codePage), c.bytes) << c.utf8;
}

TEST(LegacyCodePageTest, StoredTextIsWhatTheHandheldShowsAndNamesWhatIsMissing) {
    const struct {
        std::string utf8;
        LegacyCodePage codePage;
        std::string stored;
        std::vector<std::string> missing;
    } kCases[] = {
        {kAlarm, kJapanese, kAlarm, {}},
        {kAlarm, kWestern, "????", {"\u30a2", "\u30e9", "\u30fc", "\u30e0"}},
        {"\u30e9\u30e9 Caf\u00e9", kWestern, "?? Caf\u00e9", {"\u30e9"}},  // each missing character once
        {"Caf\u00e9 \u30d9\u30eb", kJapanese, "Caf? \u30d9\u30eb", {"\u00e9"}},
        {"Why?", kWestern, "Why?", {}},  // a typed "?" is not a missing character
        {"", kJapanese, "", {}},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(StoredText(c.utf8, c.codePage), c.stored) << c.utf8;
        EXPECT_EQ(MissingCharacters(c.utf8, c.codePage), c.missing) << c.utf8;
    }
}

TEST(LegacyCodePageTest, GuessesJapaneseOnlyForWholeShiftJisWithKanaOrAKanjiWord) {
    const struct {
        const char* what;
        std::string bytes;
        LegacyCodePage guess;
    } kCases[] = {
        {"katakana", kAlarmShiftJis, kJapanese},
        {"a kanji word", "\x8c\x78\x95\xf1", kJapanese},  // 警報 (alarm)
        {"ASCII and a full-width digit", "Bell \x82\x50", kJapanese},
        {"a lone kanji", "Bell \x89\xb9", kWestern},  // 音, and "S\xe9ance" alike
        {"apostrophes that pair up", "Rock\x92n\x92Roll", kWestern},
        {"plain ASCII", "Doorbell", kWestern},
        {"accented small letter then a letter",
         "S\xe9"
         "ance",
         kWestern},
        {"accented letter at the end", "Caf\xe9", kWestern},
        {"lead byte without its trail", "ab\x83", kWestern},
        {"lead byte with an invalid trail", "\x83\x20", kWestern},
        {"Western quotes", "\x93Hi\x94", kWestern},  // 0x94 has no trail byte left
        {"empty", "", kWestern},
    };
    for (const auto& c : kCases) EXPECT_EQ(GuessLegacyCodePage(c.bytes), c.guess) << c.what;
}

TEST(LegacyCodePageTest, CodePagesGoByTheNamesOfSettingsAndTheCommandLine) {
    for (const LegacyCodePage codePage : {kWestern, kJapanese})
        EXPECT_EQ(LegacyCodePageNamed(LegacyCodePageName(codePage)), codePage);
    EXPECT_EQ(LegacyCodePageNamed("japanese"), kJapanese);
    EXPECT_EQ(LegacyCodePageNamed("western"), kWestern);
    EXPECT_EQ(LegacyCodePageNamed("cp932"), std::nullopt);
    EXPECT_EQ(LegacyCodePageNamed(""), std::nullopt);
}

}  // namespace
}  // namespace tonaro
