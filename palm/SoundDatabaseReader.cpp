/*
 * Parses a Palm database image into its header and sound records, refusing with a fault code and a
 * one-line reason at the first thing that does not fit. ReadSoundDatabase reads the header and
 * lets KindOf match its type and creator against the two sound kinds. ReadRecords then checks the
 * record list and hands each record's byte range to ReadRecord. ReadRecord checks the 38-byte
 * record header and passes the payload to ReadSmfPayload or ReadWavePayload. When reading fails
 * for a database of no known kind, HoldsSoundRecord decides whether the refusal names the damage
 * or says the file is not a sound database.
 */
#include "palm/SoundDatabaseReader.h"

#include <algorithm>
#include <cstring>

#include "audio/Endian.h"
#include "palm/AudioRow.h"

namespace tonaro {

namespace {

// The SMF header is "MThd", a 4-byte length that must be 6, then format, track count and division.
// The first "MTrk" chunk header follows at this offset.
constexpr size_t kSmfHeaderBytes = 14;
// The WAVE header as ReadWavePayload checks it: a 12-byte RIFF header, an 8-byte "fmt " chunk
// header with a 20-byte body, and the 8-byte "data" chunk header, 12 + 28 + 8 = 48.
constexpr size_t kWaveHeaderBytes = 48;
constexpr size_t kNameOffset = 6;
// A chunk header is a four-letter id followed by a 4-byte length.
constexpr size_t kChunkHeaderBytes = 8;

FourCC FourCCAt(const uint8_t* p) {
    return {char(p[0]), char(p[1]), char(p[2]), char(p[3])};
}

// Only the first four bytes are compared; the literal's fifth char is its terminating zero.
bool Is(const uint8_t* p, const char (&text)[5]) {
    return std::memcmp(p, text, 4) == 0;
}

// Bytes outside printable ASCII show as '.', so a damaged code cannot put control bytes into a
// reason line.
std::string Printable(const FourCC& code) {
    std::string text;
    for (char c : code) text += (c >= 0x20 && c < 0x7F) ? c : '.';
    return text;
}

// One sound database kind: the type and creator in the database header, and the code each record
// of that kind starts with.
struct SoundKind {
    FourCC type;
    FourCC creator;
    FourCC recordCode;
};
constexpr SoundKind kSmfKind{MakeFourCC("smfr"), MakeFourCC("SmMd"), MakeFourCC("PMrc")};
constexpr SoundKind kWaveKind{MakeFourCC("PCMr"), MakeFourCC("SdAd"), MakeFourCC("PArc")};
constexpr const SoundKind* kSoundKinds[] = {&kSmfKind, &kWaveKind};

SoundDatabaseRead Refuse(SoundDatabaseFault fault, std::string reason) {
    return {fault, std::move(reason)};
}

// "record 3: " before a reason about one record of several; nothing for a lone record, so a
// database as this program writes it reads as before.
std::string RecordPrefix(size_t index, size_t count) {
    // For example, index 2 of 5 gives "record 3: ", while a count of 1 gives an empty prefix.
    return count > 1 ? "record " + std::to_string(index + 1) + ": " : std::string();
}

// Accepts a payload whose MThd length is 6 and whose next chunk is an MTrk lying wholly inside it;
// bytes after that track are not checked. The header fields land in `smf` even when the track
// check then refuses.
SoundDatabaseRead ReadSmfPayload(std::span<const uint8_t> payload, SmfPayloadInfo& smf) {
    if (payload.size() < kSmfHeaderBytes || !Is(payload.data(), "MThd") || GetBe32(&payload[4]) != 6)
        return Refuse(SoundDatabaseFault::kBadPayload, "the record does not hold a Standard MIDI File");
    smf = {GetBe16(&payload[8]), GetBe16(&payload[10]), GetBe16(&payload[12])};
    // The payload must reach 22 bytes before the track id and length are read. The || order keeps
    // Is from reading past a shorter payload.
    const size_t trackStart = kSmfHeaderBytes + kChunkHeaderBytes;
    if (payload.size() < trackStart || !Is(&payload[kSmfHeaderBytes], "MTrk"))
        return Refuse(SoundDatabaseFault::kTruncatedRecord, "the record ends before its MIDI track");
    // The sum is taken in 64 bits so a length near the 32-bit maximum cannot wrap past the check.
    // For example, a 100-byte payload with a track length of 80 ends at 102 and is refused as cut
    // short.
    const uint64_t trackEnd = trackStart + uint64_t{GetBe32(&payload[kSmfHeaderBytes + 4])};
    if (trackEnd > payload.size())
        return Refuse(SoundDatabaseFault::kTruncatedRecord, "the record is cut short: its MIDI track ends at byte " +
                                                                std::to_string(trackEnd) + " of " +
                                                                std::to_string(payload.size()));
    return {};
}

SoundDatabaseRead ReadWavePayload(std::span<const uint8_t> payload, WavePayloadInfo& wave) {
    const uint8_t* p = payload.data();
    // The layout is fixed: "RIFF" at 0, "WAVE" at 8, a "fmt " chunk of exactly 20 bytes at 12, and
    // "data" at 40. Any other chunk order, or an extra chunk, is refused as bad payload.
    if (payload.size() < kWaveHeaderBytes || !Is(p, "RIFF") || !Is(p + 8, "WAVE") || !Is(p + 12, "fmt ") ||
        GetLe32(p + 16) != 20 || !Is(p + 40, "data"))
        return Refuse(SoundDatabaseFault::kBadPayload, "the record does not hold an IMA ADPCM WAVE file");
    // The fields are read at 20, 22, 24, 28, 32, 34, 38 and 44; the two bytes at 36 are not kept.
    wave = {GetLe16(p + 20), GetLe16(p + 22), GetLe32(p + 24), GetLe32(p + 28),
            GetLe16(p + 32), GetLe16(p + 34), GetLe16(p + 38), GetLe32(p + 44)};
    const size_t present = payload.size() - kWaveHeaderBytes;
    // A data size larger than the bytes present means a cut-short record, while a smaller one
    // means trailing bytes. For example, a data size of 1000 with 900 bytes present is truncated,
    // but with 1100 present it is bad payload.
    if (wave.dataSize != present)
        return Refuse(wave.dataSize > present ? SoundDatabaseFault::kTruncatedRecord : SoundDatabaseFault::kBadPayload,
                      "the WAVE data size " + std::to_string(wave.dataSize) + " does not match the " +
                          std::to_string(present) + " bytes present");
    // The RIFF size is the rest of the file; a record is only taken when it is written again as it was.
    if (GetLe32(p + 4) != payload.size() - 8)
        return Refuse(SoundDatabaseFault::kBadPayload, "the RIFF size " + std::to_string(GetLe32(p + 4)) +
                                                           " does not match the " + std::to_string(payload.size() - 8) +
                                                           " bytes after it");
    return {};
}

DatabaseHeader ReadHeader(const uint8_t* h) {
    DatabaseHeader header;
    // The name ends at the first zero within its 32 bytes, or takes all 32 bytes when there is
    // none.
    header.name.assign(reinterpret_cast<const char*>(h), std::find(h, h + 32, 0) - h);
    // All header numbers are read big-endian.
    header.attributes = GetBe16(h + 32);
    header.version = GetBe16(h + 34);
    header.creationDate = GetBe32(h + 36);
    header.modificationDate = GetBe32(h + 40);
    header.lastBackupDate = GetBe32(h + 44);
    header.modificationNumber = GetBe32(h + 48);
    header.appInfoId = GetBe32(h + 52);
    header.sortInfoId = GetBe32(h + 56);
    header.type = FourCCAt(h + 60);
    header.creator = FourCCAt(h + 64);
    header.uniqueIdSeed = GetBe32(h + 68);
    header.nextRecordListId = GetBe32(h + 72);
    header.recordCount = GetBe16(h + 76);
    return header;
}

// The kind a type and creator name; null for a database of another kind. A type or creator of
// one of ours with the other's counterpart is neither.
const SoundKind* KindOf(const DatabaseHeader& header, bool& ours) {
    ours = false;
    for (const SoundKind* kind : kSoundKinds) {
        if (header.type == kind->type || header.creator == kind->creator) ours = true;
        if (header.type == kind->type && header.creator == kind->creator) return kind;
    }
    return nullptr;
}

std::string NotSoundDatabase(const DatabaseHeader& header) {
    return "not a sound database (type '" + Printable(header.type) + "', creator '" + Printable(header.creator) + "')";
}

// Reads record `index`, whose bytes are `record`: its header, name and payload.
SoundDatabaseRead ReadRecord(std::span<const uint8_t> record, const DatabaseHeader& header, const SoundKind* kind,
                             size_t index, SoundRecord& out) {
    // Record numbers in reasons follow the header's record count, not the number of records read
    // so far.
    const std::string prefix = RecordPrefix(index, header.recordCount);
    // This is checked before anything is read, so the code and the length byte below lie inside
    // the record.
    if (record.size() < CAudioItem::kRecordHeaderLength)
        return Refuse(SoundDatabaseFault::kTruncatedRecord, prefix + "record of " + std::to_string(record.size()) +
                                                                " bytes is shorter than its 38-byte header");
    out.code = FourCCAt(record.data());
    out.headerLength = record[4];
    const uint8_t* name = record.data() + kNameOffset;
    // The name is kept up to its first zero, or the field's full width when there is no zero.
    out.name.assign(reinterpret_cast<const char*>(name), std::find(name, name + CAudioItem::kNameFieldBytes, 0) - name);
    const bool midi = out.code == kSmfKind.recordCode;
    // A code of neither kind is refused first. Only then is the code checked against the
    // database's kind, so a database of a foreign kind (kind null) may mix both record codes.
    if (!midi && out.code != kWaveKind.recordCode) {
        return Refuse(SoundDatabaseFault::kUnknownRecordCode,
                      prefix + "record code '" + Printable(out.code) + "' is neither 'PMrc' nor 'PArc'");
    }
    if (kind && out.code != kind->recordCode)
        return Refuse(SoundDatabaseFault::kUnknownRecordCode, prefix + "record code '" + Printable(out.code) +
                                                                  "' does not belong to type '" +
                                                                  Printable(header.type) + "'");
    // The payload is taken to start right after a 38-byte header, so any other stated length is
    // refused rather than followed.
    if (out.headerLength != CAudioItem::kRecordHeaderLength)
        return Refuse(SoundDatabaseFault::kHeaderLength,
                      prefix + "record header length " + std::to_string(out.headerLength) + " is not 38");
    const std::span<const uint8_t> payload = record.subspan(CAudioItem::kRecordHeaderLength);
    SoundDatabaseRead read;
    if (midi) {
        SmfPayloadInfo smf;
        read = ReadSmfPayload(payload, smf);
        // The format is stored before the result is known; on a refusal the caller discards the
        // records anyway.
        out.format = smf;
    } else {
        WavePayloadInfo wave;
        read = ReadWavePayload(payload, wave);
        out.format = wave;
    }
    if (!read.Ok()) return Refuse(read.fault, prefix + read.reason);
    // The payload is copied only after it has passed its check.
    out.payload.assign(payload.begin(), payload.end());
    return {};
}

// Whether a record of the list that lies within the file starts with a sound record code, so
// that a damaged database of sounds is told apart from a database of something else.
bool HoldsSoundRecord(std::span<const uint8_t> bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = kDatabaseHeaderBytes + kRecordEntryBytes * i;
        if (entry + kRecordEntryBytes > bytes.size()) return false;
        const uint64_t offset = GetBe32(&bytes[entry]);
        // The offset is held in 64 bits so that offset + 4 cannot wrap.
        if (offset + 4 > bytes.size()) continue;
        const FourCC code = FourCCAt(&bytes[size_t(offset)]);
        if (code == kSmfKind.recordCode || code == kWaveKind.recordCode) return true;
    }
    return false;
}

// Reads the record list and every record; the refusals name what is wrong.
SoundDatabaseRead ReadRecords(std::span<const uint8_t> bytes, const DatabaseHeader& header, const SoundKind* kind,
                              std::vector<SoundRecord>& records) {
    const size_t count = header.recordCount;
    // Zero records are refused before the list is read, so a database that is read always holds at
    // least one record.
    if (count == 0) return Refuse(SoundDatabaseFault::kNoRecords, "the database holds no record");
    const size_t listEnd = kDatabaseHeaderBytes + kRecordEntryBytes * count;
    if (bytes.size() < listEnd)
        return Refuse(SoundDatabaseFault::kTooShort, "file of " + std::to_string(bytes.size()) +
                                                         " bytes is too short for a database header and " +
                                                         std::to_string(count) + " record entries");
    // Entries are stored as they are checked. After a refusal the later entries stay default, but
    // ReadSoundDatabase then drops them all.
    records.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* entry = bytes.data() + kDatabaseHeaderBytes + kRecordEntryBytes * i;
        SoundRecord& record = records[i];
        record.offset = GetBe32(entry);
        record.attributes = entry[4];
        // The unique ID is the three bytes after the attribute byte, read big-endian.
        record.uniqueId = uint32_t(entry[5]) << 16 | uint32_t(entry[6]) << 8 | entry[7];
        const std::string prefix = RecordPrefix(i, count);
        // An offset equal to the file size passes this check. Its record is then empty and is
        // refused by ReadRecord as shorter than its header.
        if (record.offset > bytes.size())
            return Refuse(SoundDatabaseFault::kTruncatedRecord,
                          prefix + "record offset " + std::to_string(record.offset) + " is past the file's end at " +
                              std::to_string(bytes.size()) + " bytes");
        if (record.offset < listEnd)
            return Refuse(
                SoundDatabaseFault::kBadRecordList,
                prefix + "record offset " + std::to_string(record.offset) + " lies inside the header or record list");
        // Offsets must not decrease, so each end - begin below is never negative. Equal offsets
        // give an empty record, which is refused as truncated.
        if (i > 0 && record.offset < records[i - 1].offset)
            return Refuse(
                SoundDatabaseFault::kBadRecordList,
                prefix + "record offset " + std::to_string(record.offset) + " lies before the record before it");
    }
    // Each record runs from its offset to the next record's, the last to the end of the file.
    for (size_t i = 0; i < count; ++i) {
        const size_t begin = records[i].offset;
        // For example, offsets 100 and 160 in a 300-byte file give records of 60 and 140 bytes.
        const size_t end = i + 1 < count ? records[i + 1].offset : bytes.size();
        const SoundDatabaseRead read = ReadRecord(bytes.subspan(begin, end - begin), header, kind, i, records[i]);
        if (!read.Ok()) return read;
    }
    return {};
}

}  // namespace

SoundDatabaseRead ReadSoundDatabase(std::span<const uint8_t> bytes, SoundDatabase& database) {
    // The database is cleared first, so after any refusal the caller sees an empty database.
    database = {};
    if (bytes.size() < kDatabaseHeaderBytes)
        return Refuse(SoundDatabaseFault::kTooShort,
                      "file of " + std::to_string(bytes.size()) + " bytes is too short for a database header");
    DatabaseHeader header = ReadHeader(bytes.data());
    bool ours = false;
    const SoundKind* kind = KindOf(header, ours);
    std::vector<SoundRecord> records;
    // A database that claims one of our types or creators without the matching pair is not read at
    // all. Its empty reason is replaced just below.
    const SoundDatabaseRead read =
        ours && !kind ? Refuse(SoundDatabaseFault::kNotSoundDatabase, "") : ReadRecords(bytes, header, kind, records);
    // A database of another kind is one of sounds when its records are; one that holds none is
    // refused as what it is, not for the first thing that does not fit.
    if (!read.Ok() && !kind && (ours || !HoldsSoundRecord(bytes, header.recordCount)))
        return Refuse(SoundDatabaseFault::kNotSoundDatabase, NotSoundDatabase(header));
    // For a recognised kind the record-level fault is always kept as it is.
    if (!read.Ok()) return read;
    database.header = std::move(header);
    database.records = std::move(records);
    return {};
}

}  // namespace tonaro
