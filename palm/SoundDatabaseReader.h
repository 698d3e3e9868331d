#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "audio/AudioItem.h"

namespace tonaro {

struct SmfPayloadInfo {
    uint16_t format = 0;
    uint16_t tracks = 0;
    uint16_t division = 0;
};

struct WavePayloadInfo {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t samplesPerBlock = 0;
    uint32_t dataSize = 0;
};

// The 78-byte header of a Palm database.
struct DatabaseHeader {
    std::string name;  // the database name's bytes up to the first zero
    uint16_t attributes = 0;
    uint16_t version = 0;
    uint32_t creationDate = 0;  // seconds since 1904-01-01 00:00 UTC
    uint32_t modificationDate = 0;
    uint32_t lastBackupDate = 0;
    uint32_t modificationNumber = 0;
    uint32_t appInfoId = 0;
    uint32_t sortInfoId = 0;
    FourCC type{};
    FourCC creator{};
    uint32_t uniqueIdSeed = 0;
    uint32_t nextRecordListId = 0;
    uint16_t recordCount = 0;
};

// One sound record: its entry in the record list, its 38-byte header and its payload, a
// format-0 Standard MIDI File ("PMrc") or an IMA ADPCM RIFF WAVE file ("PArc").
struct SoundRecord {
    uint32_t offset = 0;
    uint8_t attributes = 0;
    uint32_t uniqueId = 0;  // 24 bits
    FourCC code{};
    uint8_t headerLength = 0;
    std::string name;  // legacy code page bytes up to the first zero, at most 31
    std::vector<uint8_t> payload;
    std::variant<SmfPayloadInfo, WavePayloadInfo> format;

    bool IsMidi() const { return std::holds_alternative<SmfPayloadInfo>(format); }
};

struct SoundDatabase {
    DatabaseHeader header;
    std::vector<SoundRecord> records;  // in record list order, at least one
};

// Why a database image was refused.
enum class SoundDatabaseFault {
    kNone,
    kTooShort,           // shorter than its header and record list
    kNotSoundDatabase,   // another type or creator, or a record that holds no sound
    kNoRecords,          // a sound database without a record
    kBadRecordList,      // record offsets inside the record list or out of order
    kTruncatedRecord,    // a record that lies past the end of the file or shorter than its header
    kUnknownRecordCode,  // a record code that is neither "PMrc" nor "PArc", or not of the type
    kHeaderLength,       // a record header length other than 38
    kBadPayload,         // a record that does not hold the MIDI or WAVE file its code announces
};

struct SoundDatabaseRead {
    SoundDatabaseFault fault = SoundDatabaseFault::kNone;
    std::string reason;  // one line for the user, in English; empty when read
    bool Ok() const { return fault == SoundDatabaseFault::kNone; }
};

// Reads a database image into its sound records. Accepted: the two sound database kinds this
// program writes ("smfr"/"SmMd" holding "PMrc" records, "PCMr"/"SdAd" holding "PArc" records),
// each with any number of records, and a database of any other type and creator whose records
// are all sound records (as a handheld's backup holds them). Never reads outside `bytes`.
SoundDatabaseRead ReadSoundDatabase(std::span<const uint8_t> bytes, SoundDatabase& database);

}  // namespace tonaro
