// Entries at the edge of the 64000-byte database: what just fits is kept whole, what is one
// byte or one ADPCM block longer is cut to fit and marked shortened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/SmfFixture.h"
#include "audio/WaveTestFiles.h"
#include "palm/AudioRow.h"

namespace tonaro {
namespace {

using test::Bytes;

// Database header, record entry and record header around the payload.
constexpr uint32_t kBytesAroundPayload = 86 + 38;

Bytes PayloadOf(const CAudioRow& row) {
    const uint8_t* data = row.Item()->LockPayload();
    Bytes bytes(data, data + row.Item()->GetPayloadSize());
    row.Item()->UnlockPayload();
    return bytes;
}

// A text meta event of `totalBytes` bytes in all (delta, FF 01, length, text).
void AppendTextEvent(Bytes& track, uint32_t totalBytes) {
    uint32_t lengthBytes = 1;
    while (totalBytes - 3 - lengthBytes >= 1u << (7 * lengthBytes)) ++lengthBytes;
    const uint32_t length = totalBytes - 3 - lengthBytes;
    track.insert(track.end(), {0x00, 0xFF, 0x01});
    for (uint32_t k = lengthBytes; k-- > 0;) track.push_back(uint8_t((length >> (7 * k) & 0x7F) | (k ? 0x80 : 0)));
    track.insert(track.end(), length, 'x');
}

// A format-0 file whose database is `databaseBytes` long. It sets its own Master Volume, so
// loading inserts none, and holds one note, released by the event that ends at file offset
// `releaseEnd`; text events fill the rest.
Bytes SmfOfDatabaseSize(uint32_t databaseBytes, uint32_t releaseEnd) {
    constexpr uint32_t kEventsStart = 22;
    Bytes track = {0x00, 0xF0, 0x07, 0x7F, 0x7F, 0x04, 0x01, 0x00, 0x7F, 0xF7};
    AppendTextEvent(track, releaseEnd - 8 - kEventsStart - uint32_t(track.size()));
    track.insert(track.end(), {0x00, 0x90, 0x3C, 0x40, 0x00, 0x80, 0x3C, 0x00});
    AppendTextEvent(track, databaseBytes - kBytesAroundPayload - 4 - kEventsStart - uint32_t(track.size()));
    track.insert(track.end(), test::kEndOfTrack.begin(), test::kEndOfTrack.end());
    return test::MakeSmf(0, 96, {track});
}

TEST(SizeLimitTest, MidiEntryOfExactly64000BytesIsKeptAndOneByteMoreIsCut) {
    struct Case {
        uint32_t databaseBytes;
        uint32_t releaseEnd;
        size_t kept;  // bytes of the file before the tail; 0: kept whole
    };
    // A cut keeps at most 63876 - 124 - 68 = 63808 bytes before the 68-byte tail. The release
    // that ends there is the cut point; one that ends a byte later does not fit, and the cut
    // falls back to the end of the text event before the note.
    const Case cases[] = {{64000, 63808, 0}, {64001, 63808, 63808}, {64001, 63809, 63801}};
    for (const Case& c : cases) {
        const std::string label =
            std::to_string(c.databaseBytes) + " bytes, release ending at " + std::to_string(c.releaseEnd);
        const Bytes source = SmfOfDatabaseSize(c.databaseBytes, c.releaseEnd);
        ASSERT_EQ(source.size() + kBytesAroundPayload, c.databaseBytes) << label;
        CMemoryFile file(source);
        CAudioRow row;
        ASSERT_EQ(row.LoadSmf(file, "/m/Edge.mid"), kResultOk) << label;
        const Bytes expected = c.kept ? test::CutResult(source, c.kept) : source;
        EXPECT_EQ(PayloadOf(row), expected) << label;
        EXPECT_EQ(row.ConvertedSize(), expected.size() + kBytesAroundPayload) << label;
        EXPECT_EQ(row.IsShortened(), c.kept ? 1 : 0) << label;
    }
}

Bytes NoiseWave(uint16_t channels, uint32_t rate, uint32_t frames) {
    std::vector<int16_t> samples(size_t(frames) * channels);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(uint32_t(i * 2654435761u) >> 19) - 4096;
    return test::PcmWave(test::PcmFields(channels, rate, 16), test::Samples16(samples));
}

TEST(SizeLimitTest, WaveEntryWithTheMostBlocksThatFitIsKeptAndOneBlockMoreIsCut) {
    // Stereo at 44100 Hz: blocks of 2041 frames in 2048 bytes. 31 blocks make a database of
    // 172 + 63488 = 63660 bytes; 32 would make 65708.
    constexpr uint32_t kFramesPerBlock = 2041, kFits = 31 * 2048;
    CMemoryFile whole(NoiseWave(2, 44100, 31 * kFramesPerBlock));
    CAudioRow kept;
    ASSERT_EQ(kept.LoadWave(whole, "/s/Whole.wav"), kResultOk);
    EXPECT_EQ(kept.Item()->GetPayloadSize(), kFits);
    EXPECT_EQ(kept.ConvertedSize(), 172 + kFits);
    EXPECT_EQ(kept.IsShortened(), 0);

    // One frame more starts a 32nd block. Blocks are encoded each on its own, so the cut keeps
    // exactly the blocks of the entry that fits.
    CMemoryFile longer(NoiseWave(2, 44100, 31 * kFramesPerBlock + 1));
    CAudioRow cut;
    ASSERT_EQ(cut.LoadWave(longer, "/s/Longer.wav"), kResultOk);
    EXPECT_EQ(PayloadOf(cut), PayloadOf(kept));
    EXPECT_EQ(cut.ConvertedSize(), 172 + kFits);
    EXPECT_EQ(cut.IsShortened(), 1);
}

}  // namespace
}  // namespace tonaro
