/*
 * Scales PCM in place by a Q15 factor from the decibel table and records in a CClipMap every
 * sample that had to be limited.
 */
#include "audio/Gain.h"

#include <algorithm>

#include "audio/Endian.h"

namespace tonaro {

const std::array<uint32_t, kMaxGainDb - kMinGainDb + 1> kGainTableQ15 = {
    8231,  9235,  10362, 11627, 13045, 14637, 16423, 18427, 20675, 23198,  26029,  29205, 32768,
    36766, 41252, 46286, 51934, 58271, 65381, 73358, 82309, 92353, 103622, 116265, 130452};

uint32_t GainFactorQ15(int decibels) {
    // Out-of-range values clamp before indexing: 20 dB becomes 12, which is index 24, the last
    // entry.
    return kGainTableQ15[size_t(std::clamp(decibels, kMinGainDb, kMaxGainDb) - kMinGainDb)];
}

namespace {
// floor(value × factor / 32768): an arithmetic shift of the 64-bit product.
int64_t ScaleQ15(int64_t value, uint32_t factorQ15) {
    // Shifting a negative int64 right is arithmetic, so -1 × 16423 >> 15 gives -1, rounding toward
    // minus infinity.
    return (value * factorQ15) >> 15;
}
}  // namespace

void ApplyGainQ15(uint8_t* pcm, uint32_t size, const WaveFormat& format, uint32_t factorQ15, CClipMap& clips) {
    // Cleared first, so an unsupported format leaves an empty map and not one from an earlier
    // call.
    clips.Reset(0);
    if (format.channels != 1 && format.channels != 2) return;
    if (format.bitsPerSample == 8) {
        clips.Reset(size);
        for (uint32_t i = 0; i < size; ++i) {
            // An 8-bit sample is centred first: 255 becomes 127, is scaled, clamped to -128..127
            // and shifted back.
            const int64_t scaled = ScaleQ15(pcm[i] - 128, factorQ15);
            const int64_t limited = std::clamp<int64_t>(scaled, -128, 127);
            if (limited != scaled) clips.Mark(i);
            pcm[i] = uint8_t(limited + 128);
        }
    } else if (format.bitsPerSample == 16) {
        clips.Reset(size / 2);
        // The condition i + 1 < size skips an odd trailing byte, matching the map size of size /
        // 2.
        for (uint32_t i = 0; i + 1 < size; i += 2) {
            const int64_t scaled = ScaleQ15(int16_t(GetLe16(pcm + i)), factorQ15);
            const int64_t limited = std::clamp<int64_t>(scaled, -32768, 32767);
            if (limited != scaled) clips.Mark(i / 2);
            PutLe16(pcm + i, uint16_t(int16_t(limited)));
        }
    }
}

}  // namespace tonaro
