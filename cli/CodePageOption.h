#pragma once

#include <string>

#include "audio/LegacyCodePage.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace tonaro::cli {

// Adds "--codepage" to `command`: the handheld's language that names are stored in, "western" or
// "japanese", and "auto" where `withAuto` (the code page guessed from the stored bytes).
// `name` receives the word in lower case, empty when the option is not given; LegacyCodePageNamed
// turns it into the code page (none for "auto" and for no word).
CLI::Option* AddCodePageOption(CLI::App& command, std::string& name, bool withAuto, const std::string& description);

}  // namespace tonaro::cli
