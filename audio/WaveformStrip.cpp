/*
 * Decodes the item's ADPCM payload to 16-bit samples while it is locked, then gives each column
 * the minimum and maximum of its run of interleaved samples and asks the clip map about the same
 * sample range. If the decoded output is empty or the payload cannot be locked, the strip keeps no
 * columns and a clip count of zero.
 */
#include "audio/WaveformStrip.h"

#include <algorithm>

#include "audio/ImaAdpcmDecoder.h"

namespace tonaro {

CWaveformStrip::CWaveformStrip(CWaveItem& item, size_t columns) {
    const AdpcmWaveFormat format = item.GetOutputFormat();
    const CImaAdpcmDecoder decoder(format);
    std::vector<int16_t> samples(decoder.SampleCount(item.GetPayloadSize()));
    if (samples.empty()) return;
    const uint8_t* adpcm = item.LockPayload();
    if (!adpcm) return;
    decoder.Decode(adpcm, item.GetPayloadSize(), samples.data());
    item.UnlockPayload();

    const CClipMap& clips = item.GetOutputClips();
    clippedSamples_ = clips.CountBefore(samples.size());
    const size_t channels = format.wave.channels;
    const size_t frames = samples.size() / channels;
    columns_.resize(columns);
    for (size_t column = 0; column < columns; ++column) {
        // Runs may repeat when frames are scarce: with 3 frames and 5 columns, column 1 gets first
        // = min(2, 0) = 0 and last = max(1, 1) = 1, the same frame as column 0.
        const size_t first = std::min(frames - 1, column * frames / columns);
        const size_t last = std::max(first + 1, (column + 1) * frames / columns);
        const auto [low, high] = std::minmax_element(samples.begin() + ptrdiff_t(first * channels),
                                                     samples.begin() + ptrdiff_t(last * channels));
        columns_[column] = {*low, *high, clips.AnyIn(first * channels, last * channels)};
    }
}

}  // namespace tonaro
