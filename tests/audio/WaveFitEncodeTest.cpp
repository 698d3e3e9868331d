// Encoding only the blocks that fit (EncodeAdpcmToFit) must give the bytes, size, play time and
// shortened flag of a whole encoding cut by the size rule, for every rate, width and channel
// count: at every cut of a synthetic sound, and at the first and last cut and the database's own
// rule of speech from espeak-ng converted by sox.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio/ImaAdpcm.h"
#include "audio/WaveItem.h"
#include "audio/WaveReader.h"
#include "audio/WaveTestFiles.h"

namespace tonaro {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

constexpr uint32_t kRecordOverhead = 38 + 48;
// What a database allows: records above 64000 - 86 bytes are cut to 63914 - 38.
constexpr RecordSizeRule kDatabaseRule{63914, 63876};

struct Shape {
    uint32_t rate;
    uint16_t bits;
    uint16_t channels;

    WaveFormat Format() const {
        const uint16_t align = uint16_t(bits / 8 * channels);
        return {kWaveFormatPcm, channels, rate, rate * align, align, bits, 0};
    }
    std::string Label() const {
        return std::to_string(rate) + " Hz " + std::to_string(bits) + " bit " + std::to_string(channels) + " ch";
    }
};

std::vector<Shape> EveryShape() {
    std::vector<Shape> shapes;
    for (uint32_t rate : {8000u, 11025u, 22050u, 44100u})
        for (uint16_t bits : {8, 16})
            for (uint16_t channels : {1, 2}) shapes.push_back({rate, bits, channels});
    return shapes;
}

std::unique_ptr<CWaveItem> ItemWith(const WaveFormat& format, const Bytes& pcm) {
    auto item = std::make_unique<CWaveItem>();
    EXPECT_TRUE(item->SetPcm(format, pcm.data(), uint32_t(pcm.size())));
    return item;
}

// A rule whose room keeps `blocks` whole blocks.
RecordSizeRule Keeping(uint32_t blocks, uint32_t blockAlign) {
    const uint32_t limit = kRecordOverhead + blocks * blockAlign + blockAlign / 2;
    return {limit, limit};
}

// Every cut and a room of exactly the whole encoding (FitToSize then marks the sound shortened
// without cutting it), or the first and the last cut only; the database's rule either way.
void ExpectFittedEncodingIsTheCutWholeOne(const Shape& shape, const Bytes& pcm, bool everyCut,
                                          const std::string& label) {
    const auto whole = ItemWith(shape.Format(), pcm);
    ASSERT_TRUE(whole->EncodeAdpcm()) << label;
    const uint32_t wholeBytes = whole->GetPayloadSize();
    const uint32_t blockAlign = whole->GetOutputFormat().wave.blockAlign;
    const uint32_t blocks = wholeBytes / blockAlign;
    std::vector<RecordSizeRule> rules = {kDatabaseRule, Keeping(1, blockAlign), Keeping(blocks - 1, blockAlign)};
    if (everyCut) {
        for (uint32_t kept = 2; kept + 1 < blocks; ++kept) rules.push_back(Keeping(kept, blockAlign));
        rules.push_back(Keeping(blocks, blockAlign));
        rules.push_back({kRecordOverhead + wholeBytes - 1, kRecordOverhead + wholeBytes});
    }

    for (const RecordSizeRule& rule : rules) {
        const std::string at = label + ", limits " + std::to_string(rule.maxRecordSize) + "/" +
                               std::to_string(rule.fitLimit) + " of " + std::to_string(blocks) + " blocks";
        CWaveItem cut;
        cut = *whole;
        if (cut.GetRecordSize() > rule.maxRecordSize) {
            ASSERT_EQ(cut.FitToSize(rule.fitLimit), 0) << at;
        }
        const auto fitted = ItemWith(shape.Format(), pcm);
        fitted->SetShortened(1);  // cleared when nothing is cut
        ASSERT_EQ(fitted->EncodeAdpcmToFit(rule), 0) << at;
        EXPECT_EQ(fitted->GetOutputFormat(), cut.GetOutputFormat()) << at;
        EXPECT_EQ(fitted->IsShortened(), cut.IsShortened()) << at;
        EXPECT_EQ(fitted->GetPlayTime(), cut.GetPlayTime()) << at;
        EXPECT_TRUE(test::PayloadOf(*fitted) == test::PayloadOf(cut)) << at << ": the bytes differ";
    }
}

// A chirp over noise with a loud burst and a silent gap: every block differs from the others.
Bytes SyntheticPcm(const Shape& shape, uint32_t frames) {
    Bytes pcm;
    uint32_t noise = 12345;
    for (uint32_t i = 0; i < frames; ++i) {
        for (uint16_t channel = 0; channel < shape.channels; ++channel) {
            noise = noise * 1103515245u + 12345u;
            const double t = double(i) / shape.rate;
            const double chirp = std::sin(2 * M_PI * (200 + 1500 * t) * t * (channel + 1));
            const double level = (i / 700) % 5 == 3 ? 0.95 : (i / 700) % 5 == 4 ? 0.0 : 0.4;
            const double sample = level * (0.8 * chirp + 0.2 * (double(noise >> 16) / 32768.0 - 1.0));
            const int16_t value = int16_t(std::lround(std::clamp(sample, -1.0, 1.0) * 32767));
            if (shape.bits == 8)
                pcm.push_back(uint8_t((value >> 8) + 128));
            else
                test::AppendLe16(pcm, uint16_t(value));
        }
    }
    return pcm;
}

TEST(WaveFitEncode, EveryCutOfASyntheticSoundIsTheWholeEncodingCut) {
    for (const Shape& shape : EveryShape()) {
        const uint32_t samplesPerBlock = ImaAdpcmFormat(shape.channels, shape.rate).samplesPerBlock;
        // Four whole blocks and part of a fifth, which the whole encoding pads.
        const Bytes pcm = SyntheticPcm(shape, 4 * samplesPerBlock + samplesPerBlock / 3);
        ExpectFittedEncodingIsTheCutWholeOne(shape, pcm, true, shape.Label());
    }
}

bool Shell(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

class WaveFitEncodeSpeechTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!Shell("command -v sox") || !Shell("command -v espeak-ng")) return;
        char pattern[] = "/tmp/tonaro_fit_XXXXXX";
        if (!mkdtemp(pattern)) return;
        dir_ = pattern;
        ready_ = Shell("espeak-ng -s 170 -w " + (dir_ / "speech.wav").string() +
                       " \"Seven sounds are waiting for the handheld.\"");
    }
    static void TearDownTestSuite() {
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    void SetUp() override {
        if (!ready_) GTEST_SKIP() << "sox or espeak-ng missing";
    }

    // 1.6 s of the speech at `shape`, as sox writes it: more than a database holds at 44.1 kHz.
    static Bytes SpeechPcm(const Shape& shape) {
        const fs::path out = dir_ / "shape.wav";
        EXPECT_TRUE(Shell("sox " + (dir_ / "speech.wav").string() + " -r " + std::to_string(shape.rate) + " -b " +
                          std::to_string(shape.bits) + " -c " + std::to_string(shape.channels) + " " + out.string() +
                          " trim 0 1.6"));
        std::ifstream in(out, std::ios::binary);
        CMemoryFile file(Bytes(std::istreambuf_iterator<char>(in), {}));
        WaveFileInfo info;
        EXPECT_EQ(ReadWaveFile(file, info), 0) << shape.Label();
        EXPECT_EQ(info.format, shape.Format()) << shape.Label();
        const auto begin = file.Bytes().begin() + std::ptrdiff_t(info.dataOffset);
        return Bytes(begin, begin + info.dataSize);
    }

    static inline fs::path dir_;
    static inline bool ready_ = false;
};

TEST_F(WaveFitEncodeSpeechTest, CutsOfSpeechAreTheWholeEncodingCut) {
    for (const Shape& shape : EveryShape()) {
        const Bytes pcm = SpeechPcm(shape);
        ExpectFittedEncodingIsTheCutWholeOne(shape, SpeechPcm(shape), false, shape.Label() + " speech");
    }
}

}  // namespace
}  // namespace tonaro
