/*
 * Finds how late the kept part of a WAVE item may start, and turns raw 8-bit or 16-bit PCM into
 * per-column low/high envelopes for the waveform strip.
 */
#include "app/adjust/KeptPart.h"

#include <algorithm>

#include "audio/WaveItem.h"

namespace tonaro {

namespace {

// 8-bit samples are unsigned around 128 and scaled by 256 (0 gives -32768, 255 gives 32512).
// 16-bit samples are little-endian pairs; `index` counts samples across all channels.
int16_t SampleAt(const uint8_t* pcm, size_t index, bool eightBit) {
    if (eightBit) return int16_t((int(pcm[index]) - 128) * 256);
    return int16_t(uint16_t(pcm[2 * index] | (pcm[2 * index + 1] << 8)));
}

}  // namespace

uint32_t LatestKeptStart(const CWaveItem& item) {
    const uint32_t whole = item.GetWholeFrames();
    const uint32_t kept = item.GetKeptFrames();
    if (!item.IsShortened()) return item.GetKeptStart();
    // For example, 100000 whole frames and 40000 kept gives 60000; the guard keeps the unsigned
    // subtraction from wrapping.
    return whole > kept ? whole - kept : 0;
}

std::vector<WaveformColumn> PcmEnvelope(const WaveFormat& format, const uint8_t* pcm, uint32_t size, size_t columns) {
    const bool eightBit = format.bitsPerSample == 8;
    const size_t channels = std::max<size_t>(1, format.channels);
    // A trailing partial frame is dropped; the channel count is at least 1, so this never divides
    // by zero.
    const size_t frames = size / (channels * (eightBit ? 1 : 2));
    if (!pcm || frames == 0 || columns == 0) return {};
    std::vector<WaveformColumn> envelope(columns);
    for (size_t column = 0; column < columns; ++column) {
        // For example, with 2 frames in 4 columns, columns 0 and 1 both cover frame 0 and columns
        // 2 and 3 cover frame 1, so no column is empty.
        const size_t first = std::min(frames - 1, column * frames / columns);
        const size_t last = std::max(first + 1, (column + 1) * frames / columns);
        int16_t low = INT16_MAX;
        int16_t high = INT16_MIN;
        for (size_t sample = first * channels; sample < last * channels; ++sample) {
            const int16_t value = SampleAt(pcm, sample, eightBit);
            low = std::min(low, value);
            high = std::max(high, value);
        }
        envelope[column] = {low, high, false};
    }
    return envelope;
}

}  // namespace tonaro
