#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tonaro {

// The byte encoding that entry names are measured, cut and written in: Shift_JIS as Windows
// extends it for a Japanese locale, Windows-1252 otherwise.
enum class LegacyCodePage { Windows1252, ShiftJis };

// One character of a UTF-8 text and its bytes in a legacy code page.
struct LegacyChar {
    std::string_view utf8;
    std::string legacy;  // "?" when the code page lacks the character
};

// The code page chosen from the locale (LC_ALL, LC_CTYPE, LANG) unless one was selected.
LegacyCodePage CurrentLegacyCodePage();
void SelectLegacyCodePage(LegacyCodePage codePage);
// Japanese for a locale whose language is "ja", Western otherwise.
LegacyCodePage LocaleLegacyCodePage();

// The handheld languages by the names that settings and the command line use: "western", "japanese".
const char* LegacyCodePageName(LegacyCodePage codePage);
std::optional<LegacyCodePage> LegacyCodePageNamed(std::string_view name);

// Splits UTF-8 text into characters with their legacy bytes; an invalid UTF-8 byte is one "?".
std::vector<LegacyChar> EncodeLegacyChars(std::string_view utf8, LegacyCodePage codePage);
std::string EncodeLegacy(std::string_view utf8, LegacyCodePage codePage);
// The longest start of `utf8` whose legacy bytes fit `maxBytes`, cut between whole characters.
std::string CutToLegacyBytes(std::string_view utf8, size_t maxBytes, LegacyCodePage codePage);
// Legacy bytes back to UTF-8; undecodable bytes become "?".
std::string DecodeLegacy(std::string_view legacy, LegacyCodePage codePage);

// The text as the code page keeps it, back in UTF-8: what a handheld of that language shows.
std::string StoredText(std::string_view utf8, LegacyCodePage codePage);
// The characters of `utf8` that the code page lacks, each once, in the order they first appear.
std::vector<std::string> MissingCharacters(std::string_view utf8, LegacyCodePage codePage);

// The code page that stored bytes were most likely written in, since a database does not say:
// Japanese when they are whole Shift_JIS holding a kana or a full-width mark (a double-byte
// character led by 0x81 to 0x84) or a kanji word (double-byte characters in a row, one of them
// with a trail byte from 0x80), Western otherwise. Western text rarely passes: its accented letters
// seldom pair up into valid Shift_JIS, and the curly quotes and dashes that do (0x91 to 0x97) are
// followed by plain letters. A lone kanji, or a word whose every trail byte is plain ASCII, reads
// as Western: `tonaro2-cli info --codepage` settles those.
LegacyCodePage GuessLegacyCodePage(std::string_view legacy);

}  // namespace tonaro
