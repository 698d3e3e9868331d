/*
 * Applies the dialogs' settings to one loaded row. A WAVE row has its start turned from seconds
 * into a frame of the whole sound. Any rate or volume not given is filled from the row, and all
 * three go to AdjustWaveRow, unless nothing would change. A MIDI row refuses rate and start and
 * has every Master Volume shifted by one amount.
 */
#include "palm/EntryAdjustment.h"

#include <cmath>

#include "audio/WaveItem.h"
#include "palm/WaveAdjustment.h"

namespace tonaro {

int SetMasterVolume(CSmfItem& item, int volume) {
    if (volume < 0 || volume > CSmfItem::kMaxVolume) return kResultUnsupported;
    // For example, with the loudest message at 100 and `volume` 80, every Master Volume message
    // moves by -20.
    return item.AdjustMasterVolume(volume - item.GetMaxMasterVolume());
}

namespace {

// The frame of `wave`'s whole sound `seconds` in; none past its end (or before its start).
std::optional<uint32_t> StartFrame(const CWaveItem& wave, double seconds) {
    // For example, at 22050 Hz a start of 1.5 s gives floor(33075.0), frame 33075.
    const double frame = std::floor(seconds * double(wave.GetWholeFormat().samplesPerSec));
    // The negated test also rejects NaN, which fails every comparison. A frame equal to the frame
    // count is already past the end.
    if (!(frame >= 0) || frame >= double(wave.GetWholeFrames())) return std::nullopt;
    return uint32_t(frame);
}

AdjustRowResult AdjustWave(CAudioRow& row, const CWaveItem& wave, const RowAdjustment& adjustment) {
    uint32_t start = wave.GetKeptStart();
    if (adjustment.start) {
        const auto frame = StartFrame(wave, *adjustment.start);
        if (!frame) return AdjustRowResult::kStartPastEnd;
        start = *frame;
    }
    // The start it has, and nothing else, keeps a database's record byte for byte.
    if (!adjustment.rate && !adjustment.volume && start == wave.GetKeptStart()) return AdjustRowResult::kDone;
    const int result = AdjustWaveRow(row, adjustment.rate.value_or(wave.GetOutputRate()),
                                     adjustment.volume.value_or(wave.GetVolume()), start);
    return result == kResultOk ? AdjustRowResult::kDone : AdjustRowResult::kWaveSettingsRefused;
}

}  // namespace

AdjustRowResult AdjustRow(CAudioRow& row, const RowAdjustment& adjustment) {
    if (!adjustment.rate && !adjustment.volume && !adjustment.start) return AdjustRowResult::kDone;
    if (const auto* wave = dynamic_cast<const CWaveItem*>(row.Item())) return AdjustWave(row, *wave, adjustment);
    auto* smf = dynamic_cast<CSmfItem*>(row.Item());
    // A row with no item gives a null pointer from both casts and ends here.
    if (!smf) return AdjustRowResult::kFailed;
    if (adjustment.rate) return AdjustRowResult::kRateOnMidi;
    if (adjustment.start) return AdjustRowResult::kStartOnMidi;
    // Checked here so that an out-of-range volume gets its own result instead of the kFailed that
    // SetMasterVolume's refusal would give.
    if (*adjustment.volume < 0 || *adjustment.volume > CSmfItem::kMaxVolume)
        return AdjustRowResult::kMidiVolumeOutOfRange;
    return SetMasterVolume(*smf, *adjustment.volume) == kResultOk ? AdjustRowResult::kDone : AdjustRowResult::kFailed;
}

}  // namespace tonaro
