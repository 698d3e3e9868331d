#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/WaveItem.h"

namespace tonaro {

// One column of a waveform strip: the lowest and highest sample of its frames, over all channels,
// and whether any of those samples clipped when the gain was applied.
struct WaveformColumn {
    int16_t low = 0;
    int16_t high = 0;
    bool clipped = false;

    bool operator==(const WaveformColumn&) const = default;
};

// What the handheld will play of a WAVE item, as a strip of columns: its ADPCM output decoded by
// the core's decoder, the frames spread evenly over the columns (column c of n holds the frames
// from c × frames / n up to (c + 1) × frames / n, and at least the one where it starts when there
// are fewer frames than columns). Each column is the envelope of both channels of a stereo sound,
// not their mix, so a peak or a clip in one channel shows. The clip marks and count are those of
// the output's last gain (CWaveItem::GetOutputClips). No output: no columns and no clips.
class CWaveformStrip {
public:
    CWaveformStrip(CWaveItem& item, size_t columns);

    const std::vector<WaveformColumn>& Columns() const { return columns_; }
    // Samples of the output (each channel's counted) that clipped at the gain.
    size_t ClippedSamples() const { return clippedSamples_; }

private:
    std::vector<WaveformColumn> columns_;
    size_t clippedSamples_ = 0;
};

}  // namespace tonaro
