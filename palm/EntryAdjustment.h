#pragma once

#include <cstdint>
#include <optional>

#include "audio/SmfItem.h"
#include "palm/AudioRow.h"

namespace tonaro {

// The volume dialog's Play and OK for a MIDI entry: every Master Volume message moves by
// `volume` - GetMaxMasterVolume, so the loudest becomes `volume` and the others keep their
// distance to it (each limited to 0..127). Returns 0, 1 (volume outside 0..127) or 8 (no bytes).
int SetMasterVolume(CSmfItem& item, int volume);

// The adjustment dialogs' settings for one row, as the command line takes them.
struct RowAdjustment {
    std::optional<uint32_t> rate;      // WAVE rows: 44100, 22050, 11025 or 8000 Hz
    std::optional<int> volume;         // MIDI rows: Master Volume 0..127; WAVE rows: -12..+12 dB
    std::optional<double> start = {};  // WAVE rows: seconds into the whole sound where the kept part starts
};

enum class AdjustRowResult {
    kDone,
    kRateOnMidi,
    kMidiVolumeOutOfRange,
    kWaveSettingsRefused,
    kStartOnMidi,
    kStartPastEnd,
    kFailed
};

// Applies the settings to a loaded row as the dialogs' OK does: a WAVE row through AdjustWaveRow
// (a setting not given keeps the row's output rate or volume), a MIDI row through SetMasterVolume.
// No settings change nothing. On any result but kDone the row is unchanged.
AdjustRowResult AdjustRow(CAudioRow& row, const RowAdjustment& adjustment);

}  // namespace tonaro
