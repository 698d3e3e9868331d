/*
 * Cross-checks the databases the convert command writes against the Perl Palm::PDB module. Each
 * .PDB under a scratch folder is printed once by a Perl script and once, in the same text form,
 * from the project's own reader, and the two must match. The databases come from MIDI and WAVE
 * sources, from a built backup and a converted database fed back through convert, and from one
 * entry converted again with other entry options.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "SkipReason.h"
#include "audio/LegacyCodePage.h"
#include "audio/ProgressState.h"
#include "cli/ConvertCommand.h"
#include "palm/SoundDatabaseImage.h"
#include "palm/SoundDatabaseReader.h"

namespace tonaro {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

const fs::path kPalmPdb = "/usr/share/perl5/Palm/PDB.pm";

Bytes Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// What the independent reader prints of a database, from our reader: name, type, creator and
// record count, then each record in hex.
std::string AsPalmPdbPrintsIt(const fs::path& path) {
    SoundDatabase database;
    const SoundDatabaseRead read = ReadSoundDatabase(Read(path), database);
    EXPECT_TRUE(read.Ok()) << path << ": " << read.reason;
    const DatabaseHeader& h = database.header;
    std::string text = h.name + " " + std::string(h.type.begin(), h.type.end()) + " " +
                       std::string(h.creator.begin(), h.creator.end()) + " " + std::to_string(database.records.size()) +
                       "\n";
    const Bytes bytes = Read(path);
    for (size_t i = 0; i < database.records.size(); ++i) {
        // A record's bytes run from its offset to the next record's offset, and the last record's
        // to the end of the file.
        const size_t end = i + 1 < database.records.size() ? database.records[i + 1].offset : bytes.size();
        for (size_t at = database.records[i].offset; at < end; ++at) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", bytes[at]);
            text += hex;
        }
        text += "\n";
    }
    return text;
}

std::string PalmPdbPrint(const fs::path& path) {
    // stderr is merged into the pipe, so a failure of the Perl script shows up as a mismatch
    // carrying its message; the path is single-quoted for the shell.
    const std::string command =
        "perl " + std::string(TONARO_SOURCE_DIR) + "/tests/tools/read_pdb.pl '" + path.string() + "' 2>&1";
    // pclose as deleter closes the pipe and waits for perl; if popen fails the pointer is null and
    // the read loop below reads nothing.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string text;
    char buffer[4096];
    while (pipe && fgets(buffer, sizeof buffer, pipe.get())) text += buffer;
    return text;
}

// Debian's Palm::PDB reads the databases convert writes, from MIDI and WAVE files and again from
// databases, and the backup the tests build, as our reader does.
TEST(PalmPdbReader, ReadsTheDatabasesWrittenFromFilesAndFromDatabasesAsWeDo) {
    if (!fs::exists(kPalmPdb)) TONARO_SKIP_MISSING("libpalm-pdb-perl");
    SelectLegacyCodePage(LegacyCodePage::Windows1252);
    const fs::path dir = fs::temp_directory_path() / ("tonaro-palmpdb-" + std::to_string(::getpid()));
    // Leftovers from an earlier run with the same process id are cleared first.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const auto write = [&](const std::string& name, const Bytes& bytes) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        return (dir / name).string();
    };
    const std::string backup =
        write("backup.PDB", test::Database("Bkup", "Usr1",
                                           {test::Record({"PMrc", "Morning", test::kBareTune}),
                                            test::Record({"PArc", "Doorbell", test::DoorbellPayload()}),
                                            test::Record({"PMrc", test::kLongName, test::kOwnVolume})}));
    const auto convert = [&](const std::vector<std::string>& files, const std::string& folder,
                             cli::EntryOptions entry = {}) {
        cli::ConvertOptions options{files, (dir / folder).string(), false, std::nullopt, entry};
        std::ostringstream out, err;
        EXPECT_EQ(cli::RunConvert(options, out, err), 0) << err.str();
        // Ends the shared global progress after each run, before the next conversion starts.
        CProgressState::Global().EndProgress();
    };
    convert({write("Tune.mid", test::kTune), write("Bell.wav", test::DoorbellWave())}, "db");
    convert({backup, (dir / "db" / "Bell.PDB").string()}, "again");
    // Bell.PDB once more with entry options 11025 and -6, written to its own folder so the
    // adjusted copy is counted apart.
    convert({(dir / "db" / "Bell.PDB").string()}, "low", {11025, -6});

    size_t checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        // Only upper-case .PDB files are compared; the .mid and .wav sources in the same tree are
        // skipped.
        if (entry.path().extension() != ".PDB") continue;
        EXPECT_EQ(PalmPdbPrint(entry.path()), AsPalmPdbPrintsIt(entry.path())) << entry.path();
        ++checked;
    }
    EXPECT_EQ(checked, 1u + 2 + 4 + 1);  // the backup, two converted, four made again, one adjusted
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tonaro
