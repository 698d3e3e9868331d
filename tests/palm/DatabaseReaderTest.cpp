/*
 * Checks ReadSoundDatabase on two images. The first is a wave database built from a fixed head
 * plus filler data bytes, and the second is a MIDI database written by CAudioRow::WriteDatabase.
 * The first test compares every parsed field with known values. The second overwrites one field at
 * a fixed byte offset and expects a refusal with an exact reason text.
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
#include "palm/DatabaseReader.h"
#include "palm/DoorbellDatabase.h"

namespace tonaro {
namespace {

using test::Bytes;

Bytes DoorbellDatabase() {
    Bytes image = test::kDoorbellDatabaseHead;
    // Appends kDoorbellAdpcmBytes filler bytes, so the payload and data sizes can be checked
    // against that constant.
    image.resize(image.size() + test::kDoorbellAdpcmBytes, 0x5A);
    return image;
}

// A MIDI database as the writer makes it: a format-0 file with one empty track.
Bytes MidiDatabase() {
    // A standard MIDI file: a header chunk of length 6 giving format 0, one track and division 96,
    // then a 4-byte track holding delta 0 and the end-of-track meta event FF 2F 00.
    const Bytes smf = {'M', 'T', 'h', 'd', 0,   0, 0, 6, 0, 0, 0,    1,    0,
                       96,  'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xFF, 0x2F, 0};
    auto item = std::make_unique<CSmfItem>();
    item->SetSmfBytes(smf.data(), uint32_t(smf.size()));
    item->SetName("Chime");
    item->SetRecordCode(MakeFourCC("PMrc"));
    CAudioRow row;
    row.InstallItem(std::move(item), AudioClass::Smf, "/m/Chime.mid");
    row.SetDatabaseName("AlarmSound2026121004000000003");
    CMemoryFile file;
    // Writes into memory, and the image returned is exactly what the writer produced.
    EXPECT_TRUE(row.WriteDatabase(&file));
    return file.Bytes();
}

TEST(DatabaseReaderTest, ReadsTheWaveDatabaseWorkedOutByHand) {
    SoundDatabaseInfo info;
    std::string reason;
    ASSERT_TRUE(ReadSoundDatabase(DoorbellDatabase(), info, reason)) << reason;
    EXPECT_EQ(info.name, "AlarmSound2026121004000000002");
    EXPECT_EQ(info.creationDate, 3879720000u);
    EXPECT_EQ(info.type, MakeFourCC("PCMr"));
    EXPECT_EQ(info.creator, MakeFourCC("SdAd"));
    EXPECT_EQ(info.recordCode, MakeFourCC("PArc"));
    EXPECT_EQ(info.recordHeaderLength, 38);
    EXPECT_EQ(info.recordName, "Doorbell");
    // The payload is 48 bytes longer than the ADPCM data.
    EXPECT_EQ(info.payloadSize, 48u + test::kDoorbellAdpcmBytes);
    // get_if gives null if the payload read is not the wave kind, and the ASSERT stops the test
    // before it dereferences that null.
    const auto* wave = std::get_if<WavePayloadInfo>(&info.payload);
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
    // Sets the code page explicitly, so the result does not depend on what an earlier test left
    // selected.
    SelectLegacyCodePage(LegacyCodePage::Windows1252);
    struct Case {
        bool wave;
        size_t offset;
        Bytes bytes;
        std::string reason;
    };
    // Byte offsets in the image; the header length is the single byte at offset 90.
    constexpr size_t kType = 60, kCreator = 64, kRecordCode = 86, kHeaderLength = 90;
    // The record code is compared with its letter case ('PArC' is refused). Type and creator must
    // belong to the same kind, and the reason quotes both as found.
    const Case cases[] = {
        {true, kRecordCode, {'P', 'M', 'r', 'c'}, "record code 'PMrc' does not belong to type 'PCMr'"},
        {true, kRecordCode, {'P', 'A', 'r', 'C'}, "record code 'PArC' does not belong to type 'PCMr'"},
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
    SoundDatabaseInfo info;
    std::string reason;
    // The unchanged MIDI image must read cleanly first; otherwise every MIDI case could fail for
    // an unrelated reason.
    ASSERT_TRUE(ReadSoundDatabase(midi, info, reason)) << reason;
    for (const Case& c : cases) {
        // Each case works on a fresh copy, so exactly one field differs from a good image.
        Bytes image = c.wave ? wave : midi;
        std::copy(c.bytes.begin(), c.bytes.end(), image.begin() + long(c.offset));
        // Cleared so the reason compared below comes only from this call.
        reason.clear();
        EXPECT_FALSE(ReadSoundDatabase(image, info, reason)) << c.reason;
        EXPECT_EQ(reason, c.reason);
    }
}

}  // namespace
}  // namespace tonaro
