// The resampler's measured quality on the ratios sound files need: a tone in the pass band comes
// out as the same tone with the noise and distortion of a good 16-bit path, and a tone above the
// new Nyquist frequency is removed instead of folding back as an alias.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "audio/SoundResampler.h"

namespace tonaro {
namespace {

std::vector<float> Tone(double hz, uint32_t rate, size_t frames, int channels) {
    std::vector<float> x(frames * size_t(channels));
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            x[i * size_t(channels) + size_t(c)] = float(0.5 * std::sin(2 * std::numbers::pi * hz * double(i) / rate));
    return x;
}

// Runs `input` through the resampler in uneven pieces, as a decoder hands them over.
std::vector<float> Resample(const std::vector<float>& input, uint32_t from, uint32_t to, int channels) {
    auto resampler = CSoundResampler::Create(from, to, channels);
    EXPECT_TRUE(resampler);
    std::vector<float> out;
    if (!resampler) return out;
    const size_t frames = input.size() / size_t(channels);
    for (size_t at = 0, piece = 1000; at < frames; at += piece, piece = piece * 3 % 7919 + 500) {
        const size_t n = std::min(piece, frames - at);
        EXPECT_TRUE(resampler->Process(input.data() + at * size_t(channels), n, at + n == frames, out));
    }
    return out;
}

// The power of channel `channel` of `y` against a sine of `hz` fitted by least squares (its
// amplitude and phase free), in dB of the error below the signal; the first and last 5 % skipped.
double SignalToNoiseDb(const std::vector<float>& y, int channels, int channel, double hz, uint32_t rate) {
    const size_t frames = y.size() / size_t(channels);
    const size_t from = frames / 20, to = frames - frames / 20;
    double ss = 0, cc = 0, sc = 0, ys = 0, yc = 0;
    for (size_t i = from; i < to; ++i) {
        const double w = 2 * std::numbers::pi * hz * double(i) / rate;
        const double s = std::sin(w), c = std::cos(w), v = y[i * size_t(channels) + size_t(channel)];
        ss += s * s, cc += c * c, sc += s * c, ys += v * s, yc += v * c;
    }
    const double det = ss * cc - sc * sc;
    const double a = (ys * cc - yc * sc) / det, b = (yc * ss - ys * sc) / det;
    double signal = 0, noise = 0;
    for (size_t i = from; i < to; ++i) {
        const double w = 2 * std::numbers::pi * hz * double(i) / rate;
        const double fit = a * std::sin(w) + b * std::cos(w);
        const double e = y[i * size_t(channels) + size_t(channel)] - fit;
        signal += fit * fit, noise += e * e;
    }
    return 10 * std::log10(signal / noise);
}

double LevelDb(const std::vector<float>& y) {
    double sum = 0;
    for (const float v : y) sum += double(v) * v;
    return 10 * std::log10(sum / double(y.size()) + 1e-30);
}

struct RatioCase {
    uint32_t from, to;
    int channels;
};

TEST(SoundResamplerTest, PassBandTonesKeepTheirShapeLevelAndLength) {
    const RatioCase ratios[] = {{48000, 44100, 2}, {32000, 22050, 1}, {16000, 11025, 2},
                                {96000, 44100, 1}, {12000, 11025, 1}, {8001, 8000, 1}};
    for (const RatioCase& r : ratios) {
        SCOPED_TRACE(std::to_string(r.from) + " to " + std::to_string(r.to));
        // Up to 80 % of the new Nyquist frequency (at 90 % the converter is 2 dB down).
        for (const double hz : {1000.0, 0.8 * r.to / 2}) {
            const size_t frames = r.from;  // one second
            const std::vector<float> y = Resample(Tone(hz, r.from, frames, r.channels), r.from, r.to, r.channels);
            EXPECT_NEAR(double(y.size() / size_t(r.channels)), double(r.to), 2);
            for (int c = 0; c < r.channels; ++c) EXPECT_GT(SignalToNoiseDb(y, r.channels, c, hz, r.to), 90) << hz;
            EXPECT_NEAR(LevelDb(y), 20 * std::log10(0.5 / std::sqrt(2.0)), 0.1) << hz;
        }
    }
}

TEST(SoundResamplerTest, TonesAboveTheNewNyquistFrequencyAreRemoved) {
    const RatioCase ratios[] = {{48000, 44100, 1}, {32000, 22050, 1}, {16000, 11025, 1}};
    for (const RatioCase& r : ratios) {
        SCOPED_TRACE(std::to_string(r.from) + " to " + std::to_string(r.to));
        // Between the new Nyquist frequency (plus the transition band) and the old one.
        const double hz = 0.5 * r.to * 1.1;
        const std::vector<float> y = Resample(Tone(hz, r.from, r.from, 1), r.from, r.to, 1);
        const std::vector<float> middle(y.begin() + long(y.size() / 10), y.end() - long(y.size() / 10));
        EXPECT_LT(LevelDb(middle) - 20 * std::log10(0.5 / std::sqrt(2.0)), -90);
    }
}

TEST(SoundResamplerTest, RefusesWhatItCannotConvert) {
    EXPECT_FALSE(CSoundResampler::Create(0, 44100, 1));
    EXPECT_FALSE(CSoundResampler::Create(48000, 0, 1));
    EXPECT_FALSE(CSoundResampler::Create(48000, 44100, 0));
    EXPECT_FALSE(CSoundResampler::Create(44100 * 300, 44100, 1));  // beyond any converter's ratio
}

}  // namespace
}  // namespace tonaro
