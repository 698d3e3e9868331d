#pragma once

#include "audio/File.h"
#include "palm/AudioRow.h"

namespace tonaro {

// How a WAVE row is exported: the IMA ADPCM file of its record, or that sound decoded to plain
// 16-bit PCM as the preview plays it.
enum class ExportWaveForm { kAdpcm, kPcm };

// The extension of a row's exported file: ".mid" or ".wav".
const char* ExportExtension(const CAudioRow& row);

// Writes the row's sound as it will be installed at the file's position: a MIDI row as its
// format-0 .mid (the record payload exactly), a WAVE row as its ADPCM .wav (the payload exactly)
// or as a 16-bit PCM .wav of the decoded ADPCM. A result code. The file names, the temporary
// file and the question before replacing a file are the install run's (InstallMode::kExport).
int WriteExport(CAudioRow& row, CFile& file, ExportWaveForm form);

}  // namespace tonaro
