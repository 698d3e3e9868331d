#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/LegacyCodePage.h"
#include "palm/EntryAdjustment.h"

namespace CLI {
class App;
}

namespace tonaro {
class CAudioRow;
class CAudioList;
}  // namespace tonaro

namespace tonaro::cli {

// How each loaded entry is adjusted before it is written, as the adjustment dialogs would.
using EntryOptions = RowAdjustment;

struct ConvertOptions {
    std::vector<std::string> files;
    std::string outputDir;
    bool dump = false;  // plain .MID / .WAV payloads instead of .PDB databases
    // The handheld's language that names are stored in; none keeps the one the locale chose.
    std::optional<LegacyCodePage> codePage;
    EntryOptions entry;
};

// Loads a file as the add flow does: a .PDB sound database as a row per record, another file
// offered to the MIDI loader, then to the WAVE loader, then to the sound-file decoder. No row and a reason when none is taken.
std::vector<std::unique_ptr<CAudioRow>> LoadEntries(const std::string& path, std::string& reason);
// LoadEntries' first row.
std::unique_ptr<CAudioRow> LoadEntry(const std::string& path, std::string& reason);

// Applies the options to one loaded row; false with a reason when they do not fit the entry.
bool AdjustEntry(CAudioRow& row, const EntryOptions& options, std::string& reason);

// Loads the files (a folder: the sound files in and below it) into `list` as the window's add
// does, each row adjusted by `adjustment`; every file or row that fails is reported on `err`.
// False when one failed; the progress state's first half tracks the loading.
bool LoadList(const std::vector<std::string>& files, const EntryOptions& adjustment, CAudioList& list,
              std::ostream& err);
// Makes the output folder; false, with a line on `err`, when it cannot be made.
bool PrepareOutputFolder(const std::string& folder, std::ostream& err);

// Loads every file as the add flow does and writes the list, all checked, with the installation
// core. One line per written entry on `out`, failures with their reason on `err`. Returns 0 when
// every file was written, 1 otherwise; files already written are kept.
int RunConvert(const ConvertOptions& options, std::ostream& out, std::ostream& err);
void AddConvertCommand(CLI::App& app, int& exitStatus);

}  // namespace tonaro::cli
