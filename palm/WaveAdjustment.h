#pragma once

#include <cstdint>

#include "audio/WaveItem.h"
#include "palm/AudioRow.h"

namespace tonaro {

// Rebuilds `working`'s ADPCM data from `listed`'s loaded PCM, as a rate click, the volume
// dialog's Play and its OK do: TakePcm; ConvertPcm to `rate` (16 bits, channels kept) when `rate`
// is below the file rate; ApplyGain(volumeDb), which changes no sample at 0 dB; then the ADPCM of
// the blocks that fit a database, with the shortened flag set when cut and cleared otherwise
// (EncodeAdpcmToFit: the bytes of a whole encoding cut by FitToSize). A rate at or above the file
// rate encodes at the file rate. `listed` and `working`'s name are left alone. Returns 0, 1 (a
// rate other than 44100/22050/11025/8000, a volume outside -12..+12, a failed conversion or
// encoding), 3 or 8 (no PCM); on failure `working`'s ADPCM data is unchanged.
int RebuildWave(CWaveItem& working, const CWaveItem& listed, uint32_t rate, int volumeDb);
// RebuildWave of the part of `listed`'s whole sound from frame `keptStart` (SetKeptStart after
// TakePcm); 1 also when the start is at or past the end.
int RebuildWave(CWaveItem& working, const CWaveItem& listed, uint32_t rate, int volumeDb, uint32_t keptStart);

// A dialog's OK for a WAVE row: the row's item takes `working`'s output and kept start (TakeOutput) and the row
// updates its converted size and play time. Returns 0, 1 (not a WAVE row) or 3.
int CommitWave(CAudioRow& row, const CWaveItem& working);

// RebuildWave on a working copy of a WAVE row's item, then CommitWave. Returns RebuildWave's or
// CommitWave's code, 8 when the row holds no item; on failure the row is unchanged.
int AdjustWaveRow(CAudioRow& row, uint32_t rate, int volumeDb);
int AdjustWaveRow(CAudioRow& row, uint32_t rate, int volumeDb, uint32_t keptStart);

}  // namespace tonaro
