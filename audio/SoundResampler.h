#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tonaro {

// Streams interleaved float frames from one rate to another through a band-limited sinc converter:
// flat within 0.1 dB and 90 dB above its noise to 80 % of the lower Nyquist frequency, and tones
// beyond that frequency removed to below -90 dB (as its test measures).
class CSoundResampler {
public:
    // Null when the rates or the channel count cannot be converted or memory runs out.
    static std::unique_ptr<CSoundResampler> Create(uint32_t sourceRate, uint32_t targetRate, int channels);
    ~CSoundResampler();
    CSoundResampler(const CSoundResampler&) = delete;
    CSoundResampler& operator=(const CSoundResampler&) = delete;

    // Converts `frames` frames of `input`, appending the frames produced to `output`; `last`
    // flushes what the filter still holds. False when the converter fails.
    bool Process(const float* input, size_t frames, bool last, std::vector<float>& output);

private:
    struct State;
    explicit CSoundResampler(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace tonaro
