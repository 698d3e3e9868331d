#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/WaveItem.h"
#include "audio/WaveTestFiles.h"
#include "audio/WaveformStrip.h"
#include "palm/AudioRow.h"
#include "palm/WaveAdjustment.h"

namespace tonaro {
namespace {

using test::Bytes;

// A ramp-filled PCM file of `seconds` at the given shape.
Bytes RampWave(uint16_t channels, uint32_t rate, double seconds) {
    const test::FmtFields fields = test::PcmFields(channels, rate, 16);
    Bytes samples(size_t(seconds * fields.avgBytes));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = uint8_t(i * 13 + i / 512);
    return test::PcmWave(fields, samples);
}

CWaveItem& WaveOf(CAudioRow& row) {
    return *static_cast<CWaveItem*>(row.Item());
}

Bytes Payload(CAudioRow& row) {
    return test::PayloadOf(*row.Item());
}

class WaveAdjustTest : public ::testing::Test {
protected:
    void Load(uint16_t channels, uint32_t rate, double seconds) {
        CMemoryFile file(RampWave(channels, rate, seconds));
        ASSERT_EQ(row.LoadWave(file, "/sounds/Ramp.wav"), 0);
    }
    CAudioRow row;
};

TEST_F(WaveAdjustTest, LoadingTwoSecondsOfStereoCutsTheRowToThirtyOneBlocks) {
    Load(2, 44100, 2);
    EXPECT_EQ(row.ConvertedSize(), 172u + 63488);
    EXPECT_EQ(row.PlayTime(), 1434u);
    EXPECT_EQ(row.IsShortened(), 1);
}

TEST_F(WaveAdjustTest, LowerRatesConvertTheLoadedPcmAndClearTheCut) {
    Load(2, 44100, 2);
    const Bytes loaded = Payload(row);
    struct Step {
        uint32_t rate;
        int volume;
        uint32_t outputRate, adpcmBytes, playTime;
        int shortened;
    };
    const Step steps[] = {
        // 88200 frames → 44100 at 22050 Hz: 44 blocks of 1017 frames, 1024 bytes; 45056 × 1000 / 22201.
        {22050, 0, 22050, 45056, 2029, 0},
        // 88200 / 5.5125 = 16000 frames: 32 blocks of 505, 512 bytes; 16384 × 1000 / 8110.
        {8000, -6, 8000, 16384, 2020, 0},
        // 22050 frames at 11025 Hz: 44 blocks of 505, 512 bytes; 22528 × 1000 / 11177.
        {11025, 12, 11025, 22528, 2015, 0},
        {44100, 0, 44100, 63488, 1434, 1},
    };
    for (const Step& s : steps) {
        ASSERT_EQ(AdjustWaveRow(row, s.rate, s.volume), 0) << s.rate;
        EXPECT_EQ(WaveOf(row).GetOutputRate(), s.outputRate);
        EXPECT_EQ(row.Item()->GetPayloadSize(), s.adpcmBytes);
        EXPECT_EQ(row.ConvertedSize(), 172 + s.adpcmBytes);
        EXPECT_EQ(row.PlayTime(), s.playTime);
        EXPECT_EQ(row.IsShortened(), s.shortened);
        EXPECT_EQ(row.GetVolume(), s.volume);
        // The listed item keeps the file's samples whatever was chosen.
        EXPECT_EQ(WaveOf(row).GetPcmSize(), 88200u * 4);
        EXPECT_EQ(WaveOf(row).GetFileRate(), 44100u);
    }
    // Back at the file rate without gain: the bytes of the load, re-encoded from the same samples.
    EXPECT_EQ(Payload(row), loaded);
}

// The dialogs' steps as designed, on a working copy of `listed`: a rate click applies the gain
// only when it is not 0 and converts when the file rate is above the rate; the volume dialog's Play
// converts when the output rate differs from the file rate and always applies the gain.
enum class DesignedSteps { kRateClick, kVolumePlay };

void RunDesignedSteps(DesignedSteps steps, CWaveItem& working, const CWaveItem& listed, uint32_t rate, int volume) {
    ASSERT_TRUE(working.TakePcm(&listed));
    if (listed.GetFileRate() > rate) {
        ASSERT_EQ(working.ConvertPcm(rate, 0, 16), 0);
    }
    if (steps == DesignedSteps::kVolumePlay || volume != 0) working.ApplyGain(volume);
    ASSERT_TRUE(working.EncodeAdpcm());
    if (steps == DesignedSteps::kRateClick) working.SetShortened(0);
    if (working.GetRecordSize() + 86 > 64000) {
        ASSERT_EQ(working.FitToSize(63876), 0);
    }
}

TEST_F(WaveAdjustTest, RebuildingGivesTheBytesOfEveryDesignedStepSequence) {
    Load(1, 44100, 3);  // 65 blocks at 44.1 kHz: cut to 62
    struct Case {
        DesignedSteps steps;
        uint32_t rate;
        int volume;
    };
    const Case cases[] = {
        {DesignedSteps::kRateClick, 44100, 0},  {DesignedSteps::kRateClick, 22050, 0},
        {DesignedSteps::kRateClick, 11025, -4}, {DesignedSteps::kRateClick, 8000, 0},
        {DesignedSteps::kVolumePlay, 44100, 7}, {DesignedSteps::kVolumePlay, 8000, 5},
    };
    for (const Case& c : cases) {
        // The volume dialog works at the rate the row has; it keeps the row's shortened flag.
        if (c.steps == DesignedSteps::kVolumePlay) {
            ASSERT_EQ(AdjustWaveRow(row, c.rate, 0), 0);
        }
        CWaveItem designed, rebuilt;
        designed = WaveOf(row);
        rebuilt = WaveOf(row);
        RunDesignedSteps(c.steps, designed, WaveOf(row), c.rate, c.volume);
        ASSERT_EQ(RebuildWave(rebuilt, WaveOf(row), c.rate, c.volume), 0) << c.rate;
        EXPECT_EQ(test::PayloadOf(rebuilt), test::PayloadOf(designed)) << c.rate << " Hz " << c.volume << " dB";
        EXPECT_EQ(rebuilt.GetOutputFormat(), designed.GetOutputFormat());
        EXPECT_EQ(rebuilt.IsShortened(), designed.IsShortened()) << c.rate;
        EXPECT_EQ(rebuilt.GetVolume(), c.volume);
    }
}

TEST_F(WaveAdjustTest, AWorkingCopyTriesRatesWithoutTouchingTheRow) {
    Load(2, 44100, 2);
    const Bytes loaded = Payload(row);
    CWaveItem working;
    working = WaveOf(row);
    ASSERT_EQ(RebuildWave(working, WaveOf(row), 22050, 0), 0);
    EXPECT_EQ(working.GetOutputRate(), 22050u);
    EXPECT_EQ(working.IsShortened(), 0);
    // Back at 44.1 kHz: the loaded PCM encoded at its own rate, the bytes and the cut of the load.
    ASSERT_EQ(RebuildWave(working, WaveOf(row), 44100, 0), 0);
    EXPECT_EQ(test::PayloadOf(working), loaded);
    EXPECT_EQ(working.IsShortened(), 1);
    // A cancelled dialog leaves the row as loaded; its OK commits what the working copy holds.
    ASSERT_EQ(RebuildWave(working, WaveOf(row), 8000, -3), 0);
    EXPECT_EQ(Payload(row), loaded);
    EXPECT_EQ(row.ConvertedSize(), 172u + 63488);
    ASSERT_EQ(CommitWave(row, working), 0);
    EXPECT_EQ(Payload(row), test::PayloadOf(working));
    EXPECT_EQ(row.ConvertedSize(), 86 + working.GetRecordSize());
    EXPECT_EQ(row.PlayTime(), working.GetPlayTime());
    EXPECT_EQ(row.GetVolume(), -3);
    EXPECT_EQ(WaveOf(row).GetPcmSize(), 88200u * 4);
}

TEST_F(WaveAdjustTest, ClipsAreCountedWhereTheGainLimitsOnTheOutputsTimeAxis) {
    // 80800 frames at 44.1 kHz, quiet then loud from the middle: 20200 frames at 11025 Hz, 40 whole
    // blocks, loud from output frame 10100, where the fifth of ten columns ends.
    std::vector<int16_t> samples(40400, 1000);
    samples.resize(80800, 20000);
    CMemoryFile file(test::PcmWave(test::PcmFields(1, 44100, 16), test::Samples16(samples)));
    ASSERT_EQ(row.LoadWave(file, "/sounds/Loud.wav"), 0);
    CWaveItem working;
    working = WaveOf(row);
    for (int volume : {12, 0}) {
        ASSERT_EQ(RebuildWave(working, WaveOf(row), 11025, volume), 0);
        ASSERT_EQ(working.GetPayloadSize(), 40u * 256);
        const CWaveformStrip strip(working, 10);
        const bool loud = volume == 12;
        // The converter's 46 taps bring the loud part in within a few output frames.
        if (loud) {
            EXPECT_GT(strip.ClippedSamples(), 10000u);
            EXPECT_LE(strip.ClippedSamples(), 10100u);
        } else {
            EXPECT_EQ(strip.ClippedSamples(), 0u);
        }
        for (size_t column = 0; column < 10; ++column)
            EXPECT_EQ(strip.Columns()[column].clipped, loud && column >= 5) << volume << " column " << column;
    }
}

TEST_F(WaveAdjustTest, RateAboveTheFileRateEncodesAtTheFileRate) {
    Load(1, 22050, 1);
    const Bytes loaded = Payload(row);
    ASSERT_EQ(AdjustWaveRow(row, 44100, 0), 0);
    EXPECT_EQ(WaveOf(row).GetOutputRate(), 22050u);
    EXPECT_EQ(Payload(row), loaded);
}

TEST_F(WaveAdjustTest, RefusesBadArgumentsAndNonWaveRowsLeavingTheRowAlone) {
    CAudioRow empty;
    EXPECT_EQ(AdjustWaveRow(empty, 22050, 0), 1);
    Load(1, 44100, 1);
    const Bytes loaded = Payload(row);
    const std::pair<uint32_t, int> refused[] = {{16000, 0}, {48000, 0}, {0, 0}, {22050, 13}, {22050, -13}};
    for (auto [rate, volume] : refused) EXPECT_EQ(AdjustWaveRow(row, rate, volume), 1) << rate << " " << volume;
    EXPECT_EQ(Payload(row), loaded);
    EXPECT_EQ(row.GetVolume(), 0);
}

}  // namespace
}  // namespace tonaro
