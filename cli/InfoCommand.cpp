/*
 * Implements the info subcommand, which reads each file whole, parses it as a sound database and
 * prints its header and every record field by field. RunInfo opens the file, reads it up to a size
 * limit and hands the bytes to ReadSoundDatabase. When no reason comes back, PrintInfo prints the
 * header and then each record through PrintRecord, whose payload line comes from visiting the
 * record's format variant with PayloadPrinter. A file that fails is reported with its reason, the
 * loop moves on to the next path, and the status becomes 1.
 */
#include "cli/InfoCommand.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <CLI/CLI.hpp>
#include <ctime>
#include <ostream>
#include <variant>

#include "audio/LegacyCodePage.h"
#include "cli/CodePageOption.h"
#include "palm/AudioRow.h"
#include "palm/SoundDatabaseReader.h"

namespace tonaro::cli {

namespace {

// Larger than any database we write, with room for foreign files worth a reason.
constexpr uint64_t kMaxInspectedBytes = 16 * 1024 * 1024;

// Subtracting kPalmEpochOffset turns the stored seconds into Unix seconds. The value is widened to
// 64 bits first, so a date before the Unix epoch goes negative instead of wrapping. When gmtime_r
// fails, the raw stored count is printed instead.
std::string PalmDate(uint32_t palmSeconds) {
    const std::time_t unixSeconds = std::time_t(int64_t(palmSeconds) - kPalmEpochOffset);
    std::tm utc{};
    if (!gmtime_r(&unixSeconds, &utc)) return std::to_string(palmSeconds);
    // 32 bytes hold the 23 characters of "YYYY-MM-DD HH:MM:SS UTC" plus the terminator.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

// Copies every byte of the code as it is, with no check that the bytes are printable.
std::string Text(const FourCC& code) {
    return std::string(code.begin(), code.end());
}

// Visitor for the record's format variant. Each overload prints the payload byte count passed in
// `size`, followed by that kind's parsed header fields.
struct PayloadPrinter {
    std::ostream& out;
    uint32_t size;
    void operator()(const SmfPayloadInfo& smf) const {
        fmt::print(out, "  payload           SMF, {} bytes: format {}, {} track(s), division {}\n", size, smf.format,
                   smf.tracks, smf.division);
    }
    void operator()(const WavePayloadInfo& wave) const {
        fmt::print(out,
                   "  payload           WAVE, {} bytes: format tag 0x{:04X}, {} channel(s), {} Hz, {} bytes/s, "
                   "block align {}, {} bits, {} samples per block, data {} bytes\n",
                   size, wave.formatTag, wave.channels, wave.samplesPerSec, wave.avgBytesPerSec, wave.blockAlign,
                   wave.bitsPerSample, wave.samplesPerBlock, wave.dataSize);
    }
};

void PrintRecord(std::ostream& out, const SoundRecord& record, std::optional<LegacyCodePage> codePage) {
    fmt::print(out, "  record offset     {}\n", record.offset);
    fmt::print(out, "  record attributes 0x{:02X}\n", record.attributes);
    fmt::print(out, "  record unique ID  {}\n", record.uniqueId);
    fmt::print(out, "  record code       {}\n", Text(record.code));
    // An explicit code page always wins. Otherwise the code page is guessed per record from the
    // raw name bytes, so records of one database may be decoded with different code pages.
    const LegacyCodePage nameCodePage = codePage.value_or(GuessLegacyCodePage(record.name));
    fmt::print(out, "  record name       {}\n", DecodeLegacy(record.name, nameCodePage));
    fmt::print(out, "  name code page    {}{}\n", LegacyCodePageName(nameCodePage), codePage ? "" : " (guessed)");
    std::visit(PayloadPrinter{out, uint32_t(record.payload.size())}, record.format);
}

void PrintInfo(std::ostream& out, const std::string& path, const SoundDatabase& database,
               std::optional<LegacyCodePage> codePage) {
    const DatabaseHeader& header = database.header;
    fmt::print(out, "{}\n", path);
    fmt::print(out, "  database name     {}\n", header.name);
    fmt::print(out, "  type              {}\n", Text(header.type));
    fmt::print(out, "  creator           {}\n", Text(header.creator));
    fmt::print(out, "  attributes        0x{:04X}\n", header.attributes);
    fmt::print(out, "  version           {}\n", header.version);
    fmt::print(out, "  created           {}\n", PalmDate(header.creationDate));
    fmt::print(out, "  modified          {}\n", PalmDate(header.modificationDate));
    // This is the count stored in the header; the loop below goes by the records that were
    // actually parsed.
    fmt::print(out, "  records           {}\n", header.recordCount);
    const size_t count = database.records.size();
    for (size_t i = 0; i < count; ++i) {
        // The "record i of n" separator appears only when there is more than one record; a single
        // record's fields follow the header directly.
        if (count > 1) fmt::print(out, "  record {} of {}\n", i + 1, count);
        PrintRecord(out, database.records[i], codePage);
    }
}

}  // namespace

int RunInfo(const std::vector<std::string>& paths, std::ostream& out, std::ostream& err,
            std::optional<LegacyCodePage> codePage) {
    int status = 0;
    for (const std::string& path : paths) {
        auto file = CDiskFile::Open(path, CDiskFile::Mode::Read);
        std::vector<uint8_t> bytes;
        SoundDatabase database;
        std::string reason;
        // Each failing step leaves a reason. An empty reason after all three steps means the bytes
        // parsed as a database.
        if (!file) {
            reason = "cannot be opened";
        } else if (!file->ReadAll(bytes, kMaxInspectedBytes)) {
            reason = "cannot be read, or is larger than any sound database";
        } else {
            reason = ReadSoundDatabase(bytes, database).reason;
        }
        if (!reason.empty()) {
            fmt::print(err, "{}: {}\n", path, reason);
            status = 1;
            continue;
        }
        PrintInfo(out, path, database, codePage);
    }
    return status;
}

void AddInfoCommand(CLI::App& app, int& exitStatus) {
    auto* command = app.add_subcommand("info", "Show the header and every record and payload of .PDB sound databases");
    auto paths = std::make_shared<std::vector<std::string>>();
    command->add_option("files", *paths, "Database files")->required();
    // Kept as text while parsing fills it; LegacyCodePageNamed converts it only when the callback
    // runs.
    auto codePage = std::make_shared<std::string>();
    AddCodePageOption(*command, *codePage, true,
                      "The code page that record names were stored in: western, japanese, or auto (the default: "
                      "japanese when the name is whole Shift_JIS with a kana or a kanji word, else western)");
    command->callback([paths, codePage, &exitStatus] {
        exitStatus = RunInfo(*paths, std::cout, std::cerr, LegacyCodePageNamed(*codePage));
    });
}

}  // namespace tonaro::cli
