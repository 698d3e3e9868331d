#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "audio/LegacyCodePage.h"

namespace CLI {
class App;
}

namespace tonaro::cli {

// Prints the fields of each sound database; a file that is not one gets a reason on `err`. The
// record name is decoded from `codePage`, or when none is given from the code page its bytes most
// likely are (GuessLegacyCodePage), and the code page used is printed beside it.
// Returns 0 when every file was shown, 1 otherwise.
int RunInfo(const std::vector<std::string>& paths, std::ostream& out, std::ostream& err,
            std::optional<LegacyCodePage> codePage = std::nullopt);
void AddInfoCommand(CLI::App& app, int& exitStatus);

}  // namespace tonaro::cli
