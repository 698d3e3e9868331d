#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace tonaro::cli {

struct ExtractOptions {
    std::vector<std::string> files;  // .PDB sound databases; MIDI and WAVE files are taken as well
    std::string outputDir;
    bool pcm = false;      // WAVE sounds as 16-bit PCM instead of the record's IMA ADPCM
    bool replace = false;  // replace files of the same name in the output folder
};

// Writes the sound of every record (and of every MIDI or WAVE file) as it would be installed: a
// format-0 .mid, an IMA ADPCM .wav, or with `pcm` a 16-bit PCM .wav; named from the entries as
// the window exports them. A file of the same name is kept and reported unless `replace` is set.
// One line per written file on `out`, failures with their reason on `err`. Returns 0 when every
// sound was written, 1 otherwise.
int RunExtract(const ExtractOptions& options, std::ostream& out, std::ostream& err);
void AddExtractCommand(CLI::App& app, int& exitStatus);

}  // namespace tonaro::cli
