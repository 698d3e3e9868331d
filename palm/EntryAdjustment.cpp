#include "palm/EntryAdjustment.h"

#include "audio/WaveItem.h"
#include "palm/WaveAdjustment.h"

namespace tonaro {

int SetMasterVolume(CSmfItem& item, int volume) {
    if (volume < 0 || volume > CSmfItem::kMaxVolume) return kResultUnsupported;
    return item.AdjustMasterVolume(volume - item.GetMaxMasterVolume());
}

AdjustRowResult AdjustRow(CAudioRow& row, const RowAdjustment& adjustment) {
    if (!adjustment.rate && !adjustment.volume) return AdjustRowResult::kDone;
    if (const auto* wave = dynamic_cast<const CWaveItem*>(row.Item())) {
        const int result = AdjustWaveRow(row, adjustment.rate.value_or(wave->GetOutputRate()),
                                         adjustment.volume.value_or(wave->GetVolume()));
        return result == kResultOk ? AdjustRowResult::kDone : AdjustRowResult::kWaveSettingsRefused;
    }
    auto* smf = dynamic_cast<CSmfItem*>(row.Item());
    if (!smf) return AdjustRowResult::kFailed;
    if (adjustment.rate) return AdjustRowResult::kRateOnMidi;
    if (*adjustment.volume < 0 || *adjustment.volume > CSmfItem::kMaxVolume)
        return AdjustRowResult::kMidiVolumeOutOfRange;
    return SetMasterVolume(*smf, *adjustment.volume) == kResultOk ? AdjustRowResult::kDone : AdjustRowResult::kFailed;
}

}  // namespace tonaro
