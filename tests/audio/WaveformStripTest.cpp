#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/ImaAdpcm.h"
#include "audio/WaveTestFiles.h"
#include "audio/WaveformStrip.h"

namespace tonaro {
namespace {

using test::Bytes;

// Blocks whose header samples are `values` (one per channel of each block) at step index 0 and
// whose codes are all 0: a code 0 adds 7 >> 3 = 0 there, so each block decodes to its headers.
std::unique_ptr<CWaveItem> ItemOfConstantBlocks(uint16_t channels, const std::vector<std::vector<int16_t>>& values) {
    const AdpcmWaveFormat format = ImaAdpcmFormat(channels, 8000);
    Bytes adpcm;
    for (const std::vector<int16_t>& block : values) {
        const size_t start = adpcm.size();
        for (int16_t value : block) test::AppendLe32(adpcm, uint16_t(value));
        adpcm.resize(start + format.wave.blockAlign, 0);
    }
    auto item = std::make_unique<CWaveItem>();
    EXPECT_TRUE(item->SetAdpcm(format, adpcm.data(), uint32_t(adpcm.size())));
    return item;
}

struct StripCase {
    size_t columns;
    std::vector<WaveformColumn> expected;  // empty: check only the first and last
};

TEST(WaveformStrip, SpreadsTheDecodedFramesEvenlyOverTheColumns) {
    // 505 frames of 1000, then 505 of -2000.
    const auto item = ItemOfConstantBlocks(1, {{1000}, {-2000}});
    const WaveformColumn high{1000, 1000, false}, low{-2000, -2000, false}, both{-2000, 1000, false};
    const StripCase cases[] = {
        {1, {both}},
        {2, {high, low}},
        {3, {high, both, low}},  // frames 0..335, 336..672, 673..1009
        {4, {high, high, low, low}},
    };
    for (const StripCase& c : cases) EXPECT_EQ(CWaveformStrip(*item, c.columns).Columns(), c.expected) << c.columns;

    // More columns than frames: each shows the frame where it starts.
    const CWaveformStrip wide(*item, 2000);
    ASSERT_EQ(wide.Columns().size(), 2000u);
    EXPECT_EQ(wide.Columns()[999], high);  // starts at frame 504
    EXPECT_EQ(wide.Columns()[1000], low);  // at frame 505
    EXPECT_EQ(wide.Columns()[1999], low);
    EXPECT_EQ(wide.ClippedSamples(), 0u);
}

TEST(WaveformStrip, TakesTheEnvelopeOfBothChannels) {
    const auto item = ItemOfConstantBlocks(2, {{1000, -500}, {-300, 200}});
    EXPECT_EQ(CWaveformStrip(*item, 2).Columns(),
              (std::vector<WaveformColumn>{{-500, 1000, false}, {-300, 200, false}}));
}

TEST(WaveformStrip, MarksTheColumnsWhereTheGainClipped) {
    // 505 frames of 20000, which +12 dB clips, then 505 of 1000, which it does not.
    std::vector<int16_t> samples(505, 20000);
    samples.resize(1010, 1000);
    const Bytes pcm = test::Samples16(samples);
    for (int db : {12, 0}) {
        CWaveItem item;
        ASSERT_TRUE(item.SetPcm({1, 1, 8000, 16000, 2, 16, 0}, pcm.data(), uint32_t(pcm.size())));
        item.ApplyGain(db);
        ASSERT_TRUE(item.EncodeAdpcm());
        const CWaveformStrip strip(item, 4);
        const bool loud = db == 12;
        EXPECT_EQ(strip.ClippedSamples(), loud ? 505u : 0u) << db;
        ASSERT_EQ(strip.Columns().size(), 4u);
        for (size_t column = 0; column < 4; ++column)
            EXPECT_EQ(strip.Columns()[column].clipped, loud && column < 2) << db << " column " << column;
    }
}

TEST(WaveformStrip, IsEmptyWithoutOutput) {
    CWaveItem item;
    const CWaveformStrip strip(item, 100);
    EXPECT_TRUE(strip.Columns().empty());
    EXPECT_EQ(strip.ClippedSamples(), 0u);
    EXPECT_TRUE(CWaveformStrip(*ItemOfConstantBlocks(1, {{5}}), 0).Columns().empty());
}

}  // namespace
}  // namespace tonaro
