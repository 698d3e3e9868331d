#include "palm/InstallNamer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>

namespace tonaro {

namespace {

// Upper-case letters of Windows-1252 beyond ASCII and their lower-case partners (code points).
struct CaseRange {
    char32_t first;
    char32_t last;
    char32_t offset;
};
constexpr CaseRange kCaseRanges[] = {
    {U'A', U'Z', 0x20},
    {U'\u00C0', U'\u00D6', 0x20},
    {U'\u00D8', U'\u00DE', 0x20},
    {U'\u0152', U'\u0152', 1},
    {U'\u0160', U'\u0160', 1},
    {U'\u017D', U'\u017D', 1},
    {U'\u0178', U'\u0178', U'\u00FF' - U'\u0178'},
};

char32_t LowerCase(char32_t c) {
    for (const CaseRange& range : kCaseRanges)
        if (c >= range.first && c <= range.last) return c + range.offset;
    return c;
}

// Length of the UTF-8 sequence that starts with `lead`; 1 for a stray byte.
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Characters that no file title of ours holds: the separators, and what FAT and Windows refuse.
constexpr std::string_view kRefusedCharacters = "/\\:*?\"<>|";
constexpr char kReplacement = '_';
// Windows opens these devices for any file whose title, up to its first dot and without trailing
// spaces, is one of them, whatever follows.
constexpr std::string_view kDeviceNames[] = {"CON", "PRN", "AUX", "NUL"};
constexpr std::string_view kNumberedDeviceNames[] = {"COM", "LPT"};  // followed by 1 to 9

bool IsDeviceName(std::string_view title) {
    std::string upper(title.substr(0, title.find('.')));
    while (!upper.empty() && upper.back() == ' ') upper.pop_back();
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    const std::string_view stem = upper;
    const bool numbered = stem.size() == 4 && stem[3] >= '1' && stem[3] <= '9' &&
                          std::ranges::find(kNumberedDeviceNames, stem.substr(0, 3)) != std::end(kNumberedDeviceNames);
    return numbered || std::ranges::find(kDeviceNames, stem) != std::end(kDeviceNames);
}

}  // namespace

std::string SafeFileTitle(std::string_view name) {
    std::string title(name);
    for (char& c : title) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || kRefusedCharacters.find(c) != std::string_view::npos) c = kReplacement;
    }
    for (size_t i = 0; i < title.size() && title[i] == '.'; ++i) title[i] = kReplacement;
    if (title.empty() || IsDeviceName(title)) title.insert(title.begin(), kReplacement);
    return title;
}

std::string LowerCaseName(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const size_t length = std::min(SequenceLength(lead), utf8.size() - i);
        // Every letter with a case here takes one or two bytes in UTF-8, and so does its partner;
        // a stray or cut byte is copied as it is.
        char32_t c = 0x80;
        if (length == 1 && lead < 0x80) c = lead;
        if (length == 2) c = char32_t(lead & 0x1F) << 6 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
        const char32_t lower = LowerCase(c);
        if (lower == c) {
            out.append(utf8.substr(i, length));
        } else if (lower < 0x80) {
            out += char(lower);
        } else {
            out += char(0xC0 | (lower >> 6));
            out += char(0x80 | (lower & 0x3F));
        }
        i += length;
    }
    return out;
}

void CInstallNamer::Count(std::string_view name) {
    const std::string key = LowerCaseName(SafeFileTitle(name));
    ++counts_[key];
    nextSuffix_.try_emplace(key, 1);
}

bool CInstallNamer::Take(std::string_view fileName, std::string_view extension) {
    return taken_.insert(LowerCaseName(std::string(fileName) + std::string(extension))).second;
}

std::optional<std::string> CInstallNamer::NextFileName(std::string_view name, std::string_view extension) {
    const std::string title = SafeFileTitle(name);
    const std::string key = LowerCaseName(title);
    uint32_t& suffix = nextSuffix_.try_emplace(key, 1).first->second;
    if (suffix >= kSuffixLimit) return std::nullopt;
    const auto count = counts_.find(key);
    if ((count == counts_.end() || count->second < 2) && Take(title, extension)) return title;
    while (suffix < kSuffixLimit) {
        char number[8];
        std::snprintf(number, sizeof number, "-%03u", unsigned(suffix++));
        std::string fileName = title + number;
        if (Take(fileName, extension)) return fileName;
    }
    return std::nullopt;
}

}  // namespace tonaro
