// Sound files of other formats and rates through the entry loader, made by ffmpeg and sox in the
// test: each is listed as a WAVE entry at the highest supported rate at or below its own, and its
// installed ADPCM, decoded, holds the source's tone at its pitch and level. Files the WAVE loader
// accepts keep their bytes, and the kept part of a long sound can start anywhere in it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SkipReason.h"
#include "audio/Endian.h"
#include "audio/ImaAdpcm.h"
#include "audio/ImaAdpcmDecoder.h"
#include "audio/ImaAdpcmEncoder.h"
#include "audio/SoundFileReader.h"
#include "audio/WaveItem.h"
#include "audio/WaveTestFiles.h"
#include "palm/AudioRow.h"
#include "palm/EntryAdjustment.h"
#include "palm/EntryLoader.h"
#include "palm/WaveAdjustment.h"

namespace tonaro {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The source tones' amplitude: 0.5 of full scale, an RMS of -9.03 dBFS.
constexpr double kToneAmplitude = 0.5;

bool Shell(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// `channels` copies of `expression` (of t, in seconds) as a lavfi source for ffmpeg.
std::string ToneSource(const std::string& expression, int rate, int channels, double seconds) {
    std::string channelExpressions = expression;
    for (int c = 1; c < channels; ++c) channelExpressions += "|" + expression;
    return "ffmpeg -nostdin -y -f lavfi -i 'aevalsrc=" + channelExpressions + ":s=" + std::to_string(rate) +
           ":d=" + std::to_string(seconds) + "'";
}

std::string Sine(double hz) {
    return std::to_string(kToneAmplitude) + "*sin(2*PI*" + std::to_string(hz) + "*t)";
}

CWaveItem& WaveOf(const CAudioRow& row) {
    return *static_cast<CWaveItem*>(row.Item());
}

// The installed ADPCM of a WAVE row, decoded: one channel's samples.
std::vector<double> InstalledChannel(CWaveItem& item, int channel) {
    const CImaAdpcmDecoder decoder(item.GetOutputFormat());
    const uint8_t* payload = item.LockPayload();
    std::vector<int16_t> samples(decoder.SampleCount(item.GetPayloadSize()));
    decoder.Decode(payload, item.GetPayloadSize(), samples.data());
    item.UnlockPayload();
    const int channels = item.GetOutputFormat().wave.channels;
    std::vector<double> out;
    for (size_t i = size_t(channel); i < samples.size(); i += size_t(channels)) out.push_back(samples[i] / 32768.0);
    return out;
}

// The tone's frequency from its rising zero crossings, interpolated, after the first tenth of a
// second (decoder and filter onsets).
double ToneFrequency(const std::vector<double>& x, uint32_t rate) {
    double first = -1, last = -1;
    int crossings = 0;
    for (size_t i = rate / 10; i + 1 < x.size(); ++i) {
        if (x[i] >= 0 || x[i + 1] < 0) continue;
        const double at = double(i) + x[i] / (x[i] - x[i + 1]);
        if (first < 0) first = at;
        last = at;
        ++crossings;
    }
    return crossings > 1 ? (crossings - 1) * double(rate) / (last - first) : 0;
}

double LevelDb(const std::vector<double>& x, uint32_t rate) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = rate / 10; i < x.size(); ++i, ++n) sum += x[i] * x[i];
    return n ? 10 * std::log10(sum / double(n)) : -200;
}

double SourceLevelDb() {
    return 20 * std::log10(kToneAmplitude / std::sqrt(2.0));
}

class SoundFileEntryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* tool : {"sox", "ffmpeg"})
            if (!Shell(std::string("command -v ") + tool)) missing_ += std::string(missing_.empty() ? "" : ", ") + tool;
        char pattern[] = "/tmp/tonaro_sound_XXXXXX";
        if (missing_.empty() && mkdtemp(pattern)) dir_ = pattern;
    }
    static void TearDownTestSuite() {
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    void SetUp() override {
        if (!missing_.empty()) TONARO_SKIP_MISSING(missing_);
        ASSERT_FALSE(dir_.empty());
    }
    // Runs `command` with `name` in the test folder appended; the tools are there, so a file they
    // cannot make is a failure.
    static std::string Make(const std::string& command, const std::string& name) {
        const std::string path = (dir_ / name).string();
        EXPECT_TRUE(Shell(command + " " + path)) << command;
        return path;
    }
    static std::unique_ptr<CAudioRow> Load(const std::string& path) {
        EntryLoad load = LoadEntry(path);
        EXPECT_EQ(load.status, EntryLoadStatus::kLoaded) << path << ": " << ReadFailureReason(load);
        return std::move(load.row);
    }

    static inline std::string missing_;
    static inline fs::path dir_;
};

struct FormatCase {
    const char* name;
    const char* encoding;  // ffmpeg's output options
    int rate;
    int channels;
    int volumeDb;  // applied as the volume dialog does
    uint32_t expectedRate;
    uint16_t expectedChannels;
    const char* origin;
};

TEST_F(SoundFileEntryTest, EveryFormatKeepsPitchAndLevelAtTheNearestRateBelow) {
    const FormatCase cases[] = {
        {"tone.mp3", "-c:a libmp3lame -b:a 192k", 48000, 2, 0, 44100, 2, "MP3"},
        {"tone.ogg", "-c:a libvorbis -q:a 6", 48000, 2, -6, 44100, 2, "Ogg Vorbis"},
        {"tone.flac", "-c:a flac", 48000, 1, 0, 44100, 1, "FLAC"},
        {"tone24.wav", "-c:a pcm_s24le", 48000, 1, 3, 44100, 1, "WAVE"},
        {"float.wav", "-c:a pcm_f32le", 48000, 2, 0, 44100, 2, "WAVE"},
        // Six channels mix to two at the level each had.
        {"six.wav", "-c:a pcm_s16le", 48000, 6, 0, 44100, 2, "WAVE"},
        {"tone32k.wav", "-c:a pcm_s16le", 32000, 1, 0, 22050, 1, "WAVE"},
        {"tone16k.aiff", "-c:a pcm_s16be", 16000, 2, 0, 11025, 2, "AIFF"},
        {"tone96k.flac", "-c:a flac", 96000, 1, 0, 44100, 1, "FLAC"},
        // 24 bits at a supported rate is converted in depth only.
        {"tone24at22k.wav", "-c:a pcm_s24le", 22050, 2, 0, 22050, 2, "WAVE"},
    };
    constexpr double kToneHz = 1000;
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Make(ToneSource(Sine(kToneHz), c.rate, c.channels, 3) + " " + c.encoding, c.name);
        auto row = Load(path);
        ASSERT_TRUE(row);
        ASSERT_EQ(row->Class(), AudioClass::Wave);
        if (c.volumeDb) {
            ASSERT_EQ(AdjustRow(*row, {std::nullopt, c.volumeDb}), AdjustRowResult::kDone);
        }
        CWaveItem& item = WaveOf(*row);
        EXPECT_EQ(item.GetOutputRate(), c.expectedRate);
        EXPECT_EQ(item.GetFileRate(), c.expectedRate);
        EXPECT_EQ(item.GetOutputFormat().wave.channels, c.expectedChannels);
        EXPECT_EQ(item.GetOrigin().format, c.origin);
        EXPECT_EQ(item.GetOrigin().rate, uint32_t(c.rate));
        EXPECT_EQ(item.GetOrigin().channels, c.channels);
        EXPECT_TRUE(item.GetOrigin().converted);
        EXPECT_FALSE(item.GetOrigin().cut);
        for (int channel = 0; channel < c.expectedChannels; ++channel) {
            const std::vector<double> x = InstalledChannel(item, channel);
            EXPECT_NEAR(ToneFrequency(x, c.expectedRate), kToneHz, kToneHz / 100) << "channel " << channel;
            EXPECT_NEAR(LevelDb(x, c.expectedRate), SourceLevelDb() + c.volumeDb, 0.5) << "channel " << channel;
        }
    }
}

TEST_F(SoundFileEntryTest, RatesAreTakenAtOrBelowAndRefusedBelow8000) {
    const std::pair<uint32_t, uint32_t> rates[] = {{192000, 44100}, {48000, 44100}, {44100, 44100}, {44099, 22050},
                                                   {32000, 22050},  {22050, 22050}, {16000, 11025}, {11025, 11025},
                                                   {11024, 8000},   {8000, 8000},   {7999, 0},      {0, 0}};
    for (const auto& [rate, taken] : rates) EXPECT_EQ(SupportedRateAtOrBelow(rate), taken) << rate;

    const std::string path = (dir_ / "low6000.flac").string();
    ASSERT_TRUE(Shell("sox -n -r 6000 -c 1 " + path + " synth 1 sine 300"));
    const EntryLoad load = LoadEntry(path);
    EXPECT_EQ(load.status, EntryLoadStatus::kRateTooLow);
    EXPECT_EQ(load.sourceRate, 6000u);
    EXPECT_NE(ReadFailureReason(load).find("6000 Hz"), std::string::npos) << ReadFailureReason(load);
}

// The PCM that the WAVE loader has always kept of a file: its first 17 seconds, cut to the blocks
// that fit a database; encoded directly, beside the entry loader and the CWaveItem paths.
Bytes DesignedAdpcm(const Bytes& file) {
    size_t at = 12;
    WaveFormat format;
    while (at + 8 <= file.size()) {
        const uint32_t size = GetLe32(&file[at + 4]);
        if (std::equal(file.begin() + long(at), file.begin() + long(at) + 4, "fmt ")) {
            format = {GetLe16(&file[at + 8]),
                      GetLe16(&file[at + 10]),
                      GetLe32(&file[at + 12]),
                      GetLe32(&file[at + 16]),
                      GetLe16(&file[at + 20]),
                      GetLe16(&file[at + 22]),
                      0};
        } else if (std::equal(file.begin() + long(at), file.begin() + long(at) + 4, "data")) {
            const uint32_t kept = std::min<uint32_t>(size, 17 * format.avgBytesPerSec);
            uint32_t pcmBytes = kept;
            const uint32_t whole = CImaAdpcmEncoder::EncodedSize(format, kept);
            constexpr uint32_t kHeaders = CAudioItem::kRecordHeaderLength + 48;
            if (kHeaders + whole > kDatabaseSizeRule.maxRecordSize) {
                const uint32_t blocks = (kDatabaseSizeRule.fitLimit - kHeaders) /
                                        ImaAdpcmFormat(format.channels, format.samplesPerSec).wave.blockAlign;
                pcmBytes = uint32_t(std::min<uint64_t>(kept, CImaAdpcmEncoder::PcmBytesOfBlocks(format, blocks)));
            }
            Bytes out(CImaAdpcmEncoder::EncodedSize(format, pcmBytes));
            CImaAdpcmEncoder().Encode(format, &file[at + 8], pcmBytes, out.data(), [](int) {});
            return out;
        }
        at += 8 + size;
    }
    return {};
}

TEST_F(SoundFileEntryTest, FilesTheWaveLoaderAcceptsKeepTheirBytes) {
    const std::pair<const char*, const char*> files[] = {
        {"long44k.wav", "sox -D -n -r 44100 -c 2 -b 16 %s synth 20 sine 300-3000 vol 0.8"},  // cut to fit
        {"mono8k8.wav", "sox -D -n -r 8000 -c 1 -b 8 %s synth 2 sine 440"},
        {"noise22k.wav", "sox -D -n -r 22050 -c 1 -b 16 %s synth 3 pinknoise vol 0.5"},
        {"stereo11k8.wav", "sox -D -n -r 11025 -c 2 -b 8 %s synth 4 sine 200 sine 700"},
    };
    for (const auto& [name, command] : files) {
        SCOPED_TRACE(name);
        const std::string path = (dir_ / name).string();
        std::string line = command;
        line.replace(line.find("%s"), 2, path);
        ASSERT_TRUE(Shell(line));
        const Bytes expected = DesignedAdpcm(ReadBytes(path));
        ASSERT_FALSE(expected.empty());
        auto row = Load(path);
        ASSERT_TRUE(row);
        CWaveItem& item = WaveOf(*row);
        EXPECT_EQ(test::PayloadOf(item), expected);
        EXPECT_FALSE(item.GetOrigin().converted);
        // Choosing the start it already has changes nothing.
        ASSERT_EQ(AdjustRow(*row, {std::nullopt, std::nullopt, 0.0}), AdjustRowResult::kDone);
        EXPECT_EQ(test::PayloadOf(item), expected);
    }
}

TEST_F(SoundFileEntryTest, TheKeptPartStartsWhereChosenAndSurvivesLaterAdjustments) {
    // 500 Hz for 20 seconds, then 1500 Hz for 20 seconds (commas escaped from the filter syntax).
    const std::string path =
        Make(ToneSource(std::to_string(kToneAmplitude) + "*sin(2*PI*if(lt(t\\,20)\\,500\\,1500)*t)", 48000, 1, 40) +
                 " -c:a flac",
             "two-tones.flac");
    auto row = Load(path);
    ASSERT_TRUE(row);
    CWaveItem& item = WaveOf(*row);
    EXPECT_NEAR(item.GetWholeFrames(), 40u * 44100, 2);  // the resampler rounds the length
    EXPECT_EQ(item.GetKeptStart(), 0u);
    EXPECT_NEAR(ToneFrequency(InstalledChannel(item, 0), 44100), 500, 5);
    const uint32_t keptAtStart = item.GetKeptFrames();
    EXPECT_GT(keptAtStart, 44100u);
    EXPECT_LT(keptAtStart, 17u * 44100);

    ASSERT_EQ(AdjustRow(*row, {std::nullopt, std::nullopt, 25.0}), AdjustRowResult::kDone);
    EXPECT_EQ(item.GetKeptStart(), 25u * 44100);
    EXPECT_EQ(item.GetKeptFrames(), keptAtStart);
    EXPECT_NEAR(ToneFrequency(InstalledChannel(item, 0), 44100), 1500, 15);

    // A later rate or volume change rebuilds from the chosen start, not from the beginning.
    ASSERT_EQ(AdjustRow(*row, {11025u, std::nullopt}), AdjustRowResult::kDone);
    EXPECT_EQ(item.GetKeptStart(), 25u * 44100);
    EXPECT_NEAR(ToneFrequency(InstalledChannel(item, 0), 11025), 1500, 15);

    // Near the end the kept part is what is left.
    ASSERT_EQ(AdjustRow(*row, {44100u, std::nullopt, 39.5}), AdjustRowResult::kDone);
    EXPECT_LE(item.GetKeptFrames(), 44100u / 2);
    EXPECT_EQ(row->IsShortened(), 0);

    const Bytes before = test::PayloadOf(item);
    for (const double start : {40.0, 41.0, -1.0, std::nan("")}) {
        EXPECT_EQ(AdjustRow(*row, {std::nullopt, std::nullopt, start}), AdjustRowResult::kStartPastEnd) << start;
        EXPECT_EQ(item.GetKeptStart(), uint32_t(39.5 * 44100));
        EXPECT_EQ(test::PayloadOf(item), before);
    }
}

TEST_F(SoundFileEntryTest, LongSoundsAreHeldForTenMinutes) {
    for (const char* name : {"long.flac", "long.wav"}) {
        SCOPED_TRACE(name);
        const std::string path = (dir_ / name).string();
        ASSERT_TRUE(Shell("sox -D -n -r 8000 -c 1 -b 16 " + path + " synth 605 sine 440 vol 0.5"));
        auto row = Load(path);
        ASSERT_TRUE(row);
        EXPECT_EQ(WaveOf(*row).GetWholeFrames(), kMaxHeldSeconds * 8000u);
        EXPECT_TRUE(WaveOf(*row).GetOrigin().cut);
        EXPECT_EQ(AdjustRow(*row, {std::nullopt, std::nullopt, 599.5}), AdjustRowResult::kDone);
        EXPECT_EQ(AdjustRow(*row, {std::nullopt, std::nullopt, 600.0}), AdjustRowResult::kStartPastEnd);
    }
}

TEST_F(SoundFileEntryTest, DamagedFilesAreRefusedOrCutWithoutHarm) {
    const std::string sources[] = {
        Make(ToneSource(Sine(440), 48000, 2, 2) + " -c:a libmp3lame", "cut.mp3"),
        Make(ToneSource(Sine(440), 48000, 2, 2) + " -c:a libvorbis", "cut.ogg"),
        Make(ToneSource(Sine(440), 48000, 1, 2) + " -c:a flac", "cut.flac"),
        Make(ToneSource(Sine(440), 48000, 1, 2) + " -c:a pcm_f32le", "cut.wav"),
    };
    for (const std::string& source : sources) {
        const Bytes whole = ReadBytes(source);
        for (const size_t keep : {size_t(4), size_t(40), size_t(200), whole.size() / 2, whole.size() - 1}) {
            SCOPED_TRACE(source + " cut to " + std::to_string(keep));
            Bytes bytes(whole.begin(), whole.begin() + long(keep));
            // A flipped run of bytes in the middle as well as the cut.
            for (size_t i = keep / 2; i < std::min(keep, keep / 2 + 16); ++i) bytes[i] ^= 0x5a;
            const fs::path damaged = dir_ / ("damaged" + fs::path(source).extension().string());
            std::ofstream(damaged, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
            const EntryLoad load = LoadEntry(damaged.string());
            EXPECT_TRUE(load.status == EntryLoadStatus::kLoaded || load.status == EntryLoadStatus::kUnsupported)
                << int(load.status);
        }
    }
}

}  // namespace
}  // namespace tonaro
