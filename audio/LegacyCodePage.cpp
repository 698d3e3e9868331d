/*
 * Converts text between UTF-8 and two legacy code pages with iconv, one character at a time, so a
 * character that cannot be converted becomes "?" on its own instead of failing the whole text. The
 * chosen code page is an atomic global; until SelectLegacyCodePage sets it, the locale environment
 * decides. EncodeLegacyChars pairs each UTF-8 character with its legacy bytes, and cutting, the
 * missing-character list and round-tripping are all built on those pairs. GuessLegacyCodePage
 * judges whether legacy bytes read as Shift_JIS.
 */
#include "audio/LegacyCodePage.h"

#include <iconv.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <optional>

namespace tonaro {

namespace {

// -1 means nothing is selected, so CurrentLegacyCodePage asks the locale on every call.
std::atomic<int> g_selected{-1};

const char* IconvName(LegacyCodePage codePage) {
    // Every code page other than ShiftJis maps to CP1252; CP932 is the Windows form of Shift_JIS.
    return codePage == LegacyCodePage::ShiftJis ? "CP932" : "CP1252";
}

struct NamedCodePage {
    LegacyCodePage codePage;
    const char* name;
};
constexpr NamedCodePage kCodePageNames[] = {
    {LegacyCodePage::Windows1252, "western"},
    {LegacyCodePage::ShiftJis, "japanese"},
};

// Shift_JIS lead bytes 0x81 to 0x84: punctuation, full-width letters and digits, hiragana, katakana.
constexpr unsigned char kLastKanaLead = 0x84;

bool IsShiftJisLead(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Converts `input` whole; nullopt when iconv refuses any part of it.
class CIconv {
public:
    CIconv(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~CIconv() {
        if (handle_ != iconv_t(-1)) iconv_close(handle_);
    }
    CIconv(const CIconv&) = delete;
    CIconv& operator=(const CIconv&) = delete;

    std::optional<std::string> Convert(std::string_view input) {
        if (handle_ == iconv_t(-1)) return std::nullopt;
        // Resets the conversion state so that nothing left over from an earlier call carries into
        // this one.
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        std::string out(input.size() * 4 + 8, '\0');
        char* in = const_cast<char*>(input.data());
        size_t inLeft = input.size();
        char* outPtr = out.data();
        size_t outLeft = out.size();
        // Input that is unconvertible or incomplete fails the whole piece; the callers pass one
        // character at a time.
        if (iconv(handle_, &in, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0) return std::nullopt;
        // The final call, with no input, flushes any pending output.
        if (iconv(handle_, nullptr, nullptr, &outPtr, &outLeft) == size_t(-1)) return std::nullopt;
        out.resize(out.size() - outLeft);
        return out;
    }

private:
    iconv_t handle_;
};

// Length of the UTF-8 sequence that starts at `text[0]`, or 0 when it is not a valid one.
size_t Utf8SequenceLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    // Reads the length from the lead byte's high bits: 110xxxxx gives two bytes, 1110xxxx three
    // and 11110xxx four. Continuation bytes and leads from 0xF8 up give 0.
    const size_t length = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 0;
    if (length == 0 || length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0;
    return length;
}

}  // namespace

LegacyCodePage LocaleLegacyCodePage() {
    // The first non-empty variable decides, in the usual locale precedence; a value starting with
    // "ja", such as ja_JP.UTF-8, picks Shift_JIS.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return std::string_view(value).starts_with("ja") ? LegacyCodePage::ShiftJis : LegacyCodePage::Windows1252;
    }
    return LegacyCodePage::Windows1252;
}

LegacyCodePage CurrentLegacyCodePage() {
    const int selected = g_selected.load();
    return selected < 0 ? LocaleLegacyCodePage() : LegacyCodePage(selected);
}

const char* LegacyCodePageName(LegacyCodePage codePage) {
    for (const NamedCodePage& named : kCodePageNames)
        if (named.codePage == codePage) return named.name;
    // A value with no name falls back to the first entry's name.
    return kCodePageNames[0].name;
}

std::optional<LegacyCodePage> LegacyCodePageNamed(std::string_view name) {
    for (const NamedCodePage& named : kCodePageNames)
        if (name == named.name) return named.codePage;
    return std::nullopt;
}

void SelectLegacyCodePage(LegacyCodePage codePage) {
    g_selected.store(int(codePage));
}

std::vector<LegacyChar> EncodeLegacyChars(std::string_view utf8, LegacyCodePage codePage) {
    CIconv converter(IconvName(codePage), "UTF-8");
    std::vector<LegacyChar> chars;
    while (!utf8.empty()) {
        const size_t length = Utf8SequenceLength(utf8);
        // An invalid byte is taken alone and becomes "?", so the loop moves on by at least one
        // byte.
        const std::string_view piece = utf8.substr(0, length ? length : 1);
        const auto legacy = length ? converter.Convert(piece) : std::nullopt;
        // An empty conversion also counts as lacked.
        chars.push_back({piece, legacy && !legacy->empty() ? *legacy : std::string("?")});
        utf8.remove_prefix(piece.size());
    }
    return chars;
}

std::string EncodeLegacy(std::string_view utf8, LegacyCodePage codePage) {
    std::string bytes;
    for (const auto& c : EncodeLegacyChars(utf8, codePage)) bytes += c.legacy;
    return bytes;
}

std::string CutToLegacyBytes(std::string_view utf8, size_t maxBytes, LegacyCodePage codePage) {
    std::string cut;
    size_t bytes = 0;
    for (const auto& c : EncodeLegacyChars(utf8, codePage)) {
        bytes += c.legacy.size();
        // Stops at the first character whose bytes would pass maxBytes, so the cut never splits a
        // character: with 30 bytes used and a limit of 31, a two-byte character ends the cut.
        if (bytes > maxBytes) break;
        cut += c.utf8;
    }
    return cut;
}

std::string DecodeLegacy(std::string_view legacy, LegacyCodePage codePage) {
    CIconv converter("UTF-8", IconvName(codePage));
    std::string text;
    while (!legacy.empty()) {
        // A lead byte of Shift_JIS takes its trail byte with it.
        size_t length = 1;
        // A lead byte at the very end stays alone, fails as incomplete and becomes "?".
        if (codePage == LegacyCodePage::ShiftJis && legacy.size() >= 2 &&
            IsShiftJisLead(static_cast<unsigned char>(legacy[0])))
            length = 2;
        const auto decoded = converter.Convert(legacy.substr(0, length));
        text += decoded ? *decoded : std::string("?");
        legacy.remove_prefix(length);
    }
    return text;
}

std::string StoredText(std::string_view utf8, LegacyCodePage codePage) {
    // Gives the UTF-8 that reading the written bytes back would yield, with lacked characters as
    // "?".
    return DecodeLegacy(EncodeLegacy(utf8, codePage), codePage);
}

std::vector<std::string> MissingCharacters(std::string_view utf8, LegacyCodePage codePage) {
    std::vector<std::string> missing;
    for (const auto& c : EncodeLegacyChars(utf8, codePage)) {
        // A "?" in the input also encodes to "?", so it is not counted. Each lacked character is
        // listed once, in the order it is first seen.
        const bool lacked = c.legacy == "?" && c.utf8 != "?";
        if (lacked && std::find(missing.begin(), missing.end(), c.utf8) == missing.end()) missing.emplace_back(c.utf8);
    }
    return missing;
}

LegacyCodePage GuessLegacyCodePage(std::string_view legacy) {
    CIconv converter("UTF-8", IconvName(LegacyCodePage::ShiftJis));
    bool japanese = false;
    int runPairs = 0;  // double-byte characters in a row
    bool runHighTrail = false;
    for (size_t i = 0; i < legacy.size();) {
        const auto lead = static_cast<unsigned char>(legacy[i]);
        const bool pair = IsShiftJisLead(lead);
        const size_t length = pair ? 2 : 1;
        // Any piece that Shift_JIS cannot decode, or a lead byte without its trail, decides
        // Windows-1252 at once.
        if (i + length > legacy.size() || !converter.Convert(legacy.substr(i, length)))
            return LegacyCodePage::Windows1252;
        runPairs = pair ? runPairs + 1 : 0;
        runHighTrail = pair && (runHighTrail || static_cast<unsigned char>(legacy[i + 1]) >= 0x80);
        // Shift_JIS is chosen for any pair with a lead of kLastKanaLead or lower, or for two pairs
        // in a row where some trail byte in the run is 0x80 or higher. A lone pair 0x90 0x41
        // decides neither way.
        japanese = japanese || (pair && lead <= kLastKanaLead) || (runPairs >= 2 && runHighTrail);
        i += length;
    }
    return japanese ? LegacyCodePage::ShiftJis : LegacyCodePage::Windows1252;
}

}  // namespace tonaro
