/*
 * Checks how gain scales 8- and 16-bit PCM and marks clipped samples. It covers the Q15 factor
 * table, rounding toward minus infinity, saturation at the sample limits, and how clip marks carry
 * into the encoded output. Two helpers bridge to CWaveItem: ItemWith builds 8000 Hz PCM items, and
 * PcmOf copies the samples out between LockPcm and UnlockPcm. Marked turns a CClipMap into the
 * list of marked indices that the tests compare.
 */
#include <gtest/gtest.h>

#include <memory>

#include "audio/Gain.h"
#include "audio/WaveItem.h"
#include "audio/WaveTestFiles.h"

namespace tonaro {
namespace {

using test::Bytes;

TEST(WaveGain, Q15TableMatchesTheDecibelFormula) {
    const std::pair<int, uint32_t> hand[] = {{-12, 8231}, {-6, 16423}, {-1, 29205}, {0, 32768},
                                             {1, 36766},  {6, 65381},  {12, 130452}};
    for (auto [db, factor] : hand) EXPECT_EQ(GainFactorQ15(db), factor) << db;
    // Requests beyond ±12 dB get the ±12 dB factor, so +20 and -40 match the table's ends.
    EXPECT_EQ(GainFactorQ15(20), 130452u);
    EXPECT_EQ(GainFactorQ15(-40), 8231u);
}

std::unique_ptr<CWaveItem> ItemWith(uint16_t bits, uint16_t channels, const Bytes& pcm) {
    auto item = std::make_unique<CWaveItem>();
    const uint16_t align = uint16_t(bits / 8 * channels);
    // Format tag 1 is plain PCM; the block align is the bytes per frame, e.g. 16 bit × 2 channels
    // = 4.
    item->SetPcm({1, channels, 8000, 8000u * align, align, bits, 0}, pcm.data(), uint32_t(pcm.size()));
    return item;
}

Bytes PcmOf(CWaveItem& item) {
    const uint8_t* data = item.LockPcm();
    Bytes out(data, data + item.GetPcmSize());
    item.UnlockPcm();
    return out;
}

// The samples of `clips` that are marked.
std::vector<size_t> Marked(const CClipMap& clips) {
    std::vector<size_t> marked;
    for (size_t i = 0; i < clips.Size(); ++i)
        if (clips.AnyIn(i, i + 1)) marked.push_back(i);
    return marked;
}

struct GainCase {
    int db;
    std::vector<int16_t> in;
    std::vector<int16_t> out;
    // The volume the item keeps after ApplyGain, which is clamped to ±12 like the factor.
    int stored;
    std::vector<size_t> clipped;
};

TEST(WaveGain, SixteenBitSamplesRoundDownAndClip) {
    const GainCase cases[] = {
        {12, {10000, -10000, 0, -1}, {32767, -32768, 0, -4}, 12, {0, 1}},  // ±39810 clip; -3.98 floors to -4
        {-12, {10000, -10000, 1, -1}, {2511, -2512, 0, -1}, -12, {}},      // floor of ±2511.9
        // Beyond +12 acts as +12; 8231 × 130452 / 32768 = 32768.3 clips by one, 8230 gives 32764.3.
        {20, {10000, 8231, 8230, 0}, {32767, 32767, 32764, 0}, 12, {0, 1}},
        {0, {12345, -32768, 32767, 0}, {12345, -32768, 32767, 0}, 0, {}},
    };
    for (const GainCase& c : cases) {
        auto item = ItemWith(16, 2, test::Samples16(c.in));
        item->ApplyGain(c.db);
        EXPECT_EQ(PcmOf(*item), test::Samples16(c.out)) << c.db;
        // The stored volume is checked on the unencoded item, before EncodeAdpcm runs.
        EXPECT_EQ(item->GetVolume(), c.stored);
        // Encoding carries the marks of the scaled samples to the output.
        ASSERT_TRUE(item->EncodeAdpcm());
        EXPECT_EQ(item->GetOutputClips().Size(), c.in.size()) << c.db;
        EXPECT_EQ(Marked(item->GetOutputClips()), c.clipped) << c.db;
    }
}

TEST(WaveGain, EightBitSamplesScaleAroundTheirMidpoint) {
    auto item = ItemWith(8, 1, {0, 128, 255, 100, 160});
    item->ApplyGain(6);
    // (0 - 128) × 65381 / 32768 = -255.4 → -256 → -128 → 0; 127 → 253.4 → 127 → 255;
    // -28 → -55.9 → -56 → 72; 32 → 63.8 → 63 → 191.
    EXPECT_EQ(PcmOf(*item), (Bytes{0, 128, 255, 72, 191}));
    ASSERT_TRUE(item->EncodeAdpcm());
    // Only samples 0 and 2 went past the 8-bit limits (-256 and 253.4); 72 and 191 stayed inside.
    EXPECT_EQ(Marked(item->GetOutputClips()), (std::vector<size_t>{0, 2}));
}

TEST(WaveGain, ClipMarksBelongToTheScaledPcmUntilItIsReplaced) {
    auto item = ItemWith(16, 1, test::Samples16({30000, 100, -30000, 100}));
    item->ApplyGain(3);
    ASSERT_TRUE(item->EncodeAdpcm());
    EXPECT_EQ(Marked(item->GetOutputClips()), (std::vector<size_t>{0, 2}));
    // New samples carry no marks; the output keeps its own until it is encoded again.
    const Bytes quiet = test::Samples16({1, 2, 3, 4});
    ASSERT_TRUE(item->SetPcm(item->GetPcmFormat(), quiet.data(), uint32_t(quiet.size())));
    // Both marks from the loud encoding remain, because SetPcm replaces only the PCM side.
    EXPECT_EQ(item->GetOutputClips().CountBefore(4), 2u);
    ASSERT_TRUE(item->EncodeAdpcm());
    EXPECT_EQ(item->GetOutputClips().CountBefore(4), 0u);
    // Taking the output takes its marks.
    auto loud = ItemWith(16, 1, test::Samples16({30000, 100, -30000, 100}));
    loud->ApplyGain(3);
    ASSERT_TRUE(loud->EncodeAdpcm());
    // The marks move with the output, so item now holds loud's marks at 0 and 2.
    ASSERT_TRUE(item->TakeOutput(loud.get()));
    EXPECT_EQ(Marked(item->GetOutputClips()), (std::vector<size_t>{0, 2}));
}

TEST(ClipMap, CountsAndFindsMarksAcrossWords) {
    CClipMap clips;
    clips.Reset(200);
    for (size_t sample : {0, 63, 64, 130, 199}) clips.Mark(sample);
    // CountBefore(n) counts marks below n: 64 sees 0 and 63, 65 adds 64, and 500 sees all five.
    const std::pair<size_t, size_t> counts[] = {{0, 0}, {1, 1}, {63, 1}, {64, 2}, {65, 3}, {131, 4}, {500, 5}};
    for (auto [before, count] : counts) EXPECT_EQ(clips.CountBefore(before), count) << before;
    struct Span {
        size_t first, last;
        bool any;
    };
    // The ranges are half-open, so {1, 63} misses the mark at 63 and {70, 70} is empty.
    const Span spans[] = {{1, 63, false},    {1, 64, true},    {65, 130, false},  {65, 131, true},
                          {131, 199, false}, {131, 400, true}, {200, 400, false}, {70, 70, false}};
    for (const Span& s : spans) EXPECT_EQ(clips.AnyIn(s.first, s.last), s.any) << s.first << ".." << s.last;
    // Truncating to 130 drops the marks at 130 and 199 and keeps 0, 63 and 64.
    clips.Truncate(130);
    EXPECT_EQ(clips.Size(), 130u);
    EXPECT_EQ(clips.CountBefore(500), 3u);
    EXPECT_FALSE(clips.AnyIn(65, 400));
}

TEST(WaveGain, OtherWidthsAreLeftAloneButTheVolumeIsStored) {
    // With 24-bit samples ApplyGain still records -5, but the three bytes stay as they were.
    auto item = ItemWith(24, 1, {1, 2, 3});
    item->ApplyGain(-5);
    EXPECT_EQ(PcmOf(*item), (Bytes{1, 2, 3}));
    EXPECT_EQ(item->GetVolume(), -5);
}

}  // namespace
}  // namespace tonaro
