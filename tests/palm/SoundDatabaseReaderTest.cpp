/*
 * Reads sound database images with ReadSoundDatabase and checks what comes out. One image is the
 * Doorbell WAVE database laid out by hand and is checked field by field; another is a MIDI
 * database made by CAudioRow::WriteDatabase. The refusal test patches one field of a good image at
 * a fixed offset and expects the exact reason text. It also expects the output records to be
 * emptied on every failed read, even when an earlier read filled the same SoundDatabase.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "audio/LegacyCodePage.h"
#include "audio/SmfItem.h"
#include "palm/AudioRow.h"
#include "palm/DoorbellDatabase.h"
#include "palm/SoundDatabaseReader.h"

namespace tonaro {
namespace {

using test::Bytes;

// The fixed head is followed by kDoorbellAdpcmBytes of a single filler byte; the read succeeds
// with it, and dataSize still equals that count.
Bytes DoorbellDatabase() {
    Bytes image = test::kDoorbellDatabaseHead;
    image.resize(image.size() + test::kDoorbellAdpcmBytes, 0x5A);
    return image;
}

// A MIDI database as the writer makes it: a format-0 file with one empty track.
Bytes MidiDatabase() {
    const Bytes smf = {'M', 'T', 'h', 'd', 0,   0, 0, 6, 0, 0, 0,    1,    0,
                       96,  'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xFF, 0x2F, 0};
    auto item = std::make_unique<CSmfItem>();
    item->SetSmfBytes(smf.data(), uint32_t(smf.size()));
    item->SetName("Chime");
    // The record code is set before writing so that the image carries the MIDI code the refusal
    // cases patch over.
    item->SetRecordCode(MakeFourCC("PMrc"));
    CAudioRow row;
    row.InstallItem(std::move(item), AudioClass::Smf, "/m/Chime.mid");
    row.SetDatabaseName("AlarmSound2026121004000000003");
    CMemoryFile file;
    // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning
    // void.
    EXPECT_TRUE(row.WriteDatabase(&file));
    return file.Bytes();
}

TEST(DatabaseReaderTest, ReadsTheWaveDatabaseWorkedOutByHand) {
    SoundDatabase database;
    const SoundDatabaseRead read = ReadSoundDatabase(DoorbellDatabase(), database);
    ASSERT_TRUE(read.Ok()) << read.reason;
    EXPECT_EQ(database.header.name, "AlarmSound2026121004000000002");
    EXPECT_EQ(database.header.creationDate, 3879720000u);
    EXPECT_EQ(database.header.type, MakeFourCC("PCMr"));
    EXPECT_EQ(database.header.creator, MakeFourCC("SdAd"));
    ASSERT_EQ(database.records.size(), 1u);
    const SoundRecord& record = database.records[0];
    // 86 is the 78-byte database header plus one 8-byte record-list entry, so this image has no
    // filler bytes between the list and the record.
    EXPECT_EQ(record.offset, 86u);
    EXPECT_EQ(record.attributes, 0x40);
    EXPECT_EQ(record.code, MakeFourCC("PArc"));
    EXPECT_EQ(record.headerLength, 38);
    EXPECT_EQ(record.name, "Doorbell");
    // The payload is 48 bytes of RIFF header ahead of the ADPCM data, whose size comes back as
    // dataSize below.
    EXPECT_EQ(record.payload.size(), 48u + test::kDoorbellAdpcmBytes);
    const auto* wave = std::get_if<WavePayloadInfo>(&record.format);
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->formatTag, 0x11);
    EXPECT_EQ(wave->channels, 2);
    EXPECT_EQ(wave->samplesPerSec, 22050u);
    EXPECT_EQ(wave->avgBytesPerSec, 22201u);
    EXPECT_EQ(wave->blockAlign, 1024);
    EXPECT_EQ(wave->bitsPerSample, 4);
    EXPECT_EQ(wave->samplesPerBlock, 1017);
    EXPECT_EQ(wave->dataSize, test::kDoorbellAdpcmBytes);
}

// Each case changes one field of a good database; the reader refuses it and says which field.
TEST(DatabaseReaderTest, RefusesCodesThatDoNotBelongTogetherAndOtherHeaderLengths) {
    SelectLegacyCodePage(LegacyCodePage::Windows1252);
    struct Case {
        bool wave;
        size_t offset;
        Bytes bytes;
        std::string reason;
    };
    // Type and creator sit at 60 and 64 in the header; the record code is the first 4 bytes of the
    // record at offset 86, and the header length byte follows it at 90. Both images must put their
    // only record at 86 for these offsets to hold.
    constexpr size_t kType = 60, kCreator = 64, kRecordCode = 86, kHeaderLength = 90;
    const Case cases[] = {
        {true, kRecordCode, {'P', 'M', 'r', 'c'}, "record code 'PMrc' does not belong to type 'PCMr'"},
        {true, kRecordCode, {'P', 'A', 'r', 'C'}, "record code 'PArC' is neither 'PMrc' nor 'PArc'"},
        {false, kRecordCode, {'P', 'A', 'r', 'c'}, "record code 'PArc' does not belong to type 'smfr'"},
        {true, kHeaderLength, {37}, "record header length 37 is not 38"},
        {true, kHeaderLength, {39}, "record header length 39 is not 38"},
        {false, kHeaderLength, {0}, "record header length 0 is not 38"},
        {true, kCreator, {'S', 'm', 'M', 'd'}, "not a sound database (type 'PCMr', creator 'SmMd')"},
        {true, kType, {'s', 'm', 'f', 'r'}, "not a sound database (type 'smfr', creator 'SdAd')"},
        {false, kCreator, {'S', 'd', 'A', 'd'}, "not a sound database (type 'smfr', creator 'SdAd')"},
        {false, kType, {'P', 'C', 'M', 'r'}, "not a sound database (type 'PCMr', creator 'SmMd')"},
    };
    const Bytes wave = DoorbellDatabase(), midi = MidiDatabase();
    SoundDatabase database;
    // Reading the untouched MIDI image first shows that each later refusal comes from the patched
    // bytes alone, and leaves records in database for the emptiness check to clear.
    ASSERT_TRUE(ReadSoundDatabase(midi, database).Ok());
    for (const Case& c : cases) {
        // Each case patches a fresh copy, so patches never pile up across cases.
        Bytes image = c.wave ? wave : midi;
        std::copy(c.bytes.begin(), c.bytes.end(), image.begin() + long(c.offset));
        const SoundDatabaseRead read = ReadSoundDatabase(image, database);
        EXPECT_FALSE(read.Ok()) << c.reason;
        EXPECT_EQ(read.reason, c.reason);
        EXPECT_TRUE(database.records.empty());
    }
}

}  // namespace
}  // namespace tonaro
