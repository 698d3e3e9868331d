/*
 * Builds the accepted words from the two code page names, with "auto" placed first when asked for,
 * and lets CLI11 match them in any letter case, writing the matched word into `name`.
 */
#include "cli/CodePageOption.h"

#include <CLI/CLI.hpp>

namespace tonaro::cli {

CLI::Option* AddCodePageOption(CLI::App& command, std::string& name, bool withAuto, const std::string& description) {
    std::vector<std::string> words = {LegacyCodePageName(LegacyCodePage::Windows1252),
                                      LegacyCodePageName(LegacyCodePage::ShiftJis)};
    if (withAuto) words.insert(words.begin(), "auto");
    return command.add_option("--codepage", name, description)->transform(CLI::IsMember(words, CLI::ignore_case));
}

}  // namespace tonaro::cli
