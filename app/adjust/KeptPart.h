#pragma once

#include <cstdint>
#include <vector>

#include "audio/WaveFormat.h"
#include "audio/WaveformStrip.h"

namespace tonaro {

class CWaveItem;

// The latest frame the kept part of `item`'s whole sound may start at: where the part that fits
// ends with the sound. A part that already runs to the end may only move earlier.
uint32_t LatestKeptStart(const CWaveItem& item);

// The envelope of 8-bit (unsigned) or 16-bit PCM in `columns` columns, frames spread as the
// strip spreads them (CWaveformStrip), 8-bit samples scaled to 16 bits; none without frames.
std::vector<WaveformColumn> PcmEnvelope(const WaveFormat& format, const uint8_t* pcm, uint32_t size, size_t columns);

}  // namespace tonaro
