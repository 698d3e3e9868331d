/*
 * Re-encodes a WAVE row's sound for a chosen rate, volume and start frame. RebuildWave does the
 * work on a separate working item, filled from the listed item's PCM. CommitWave hands the working
 * item's output to the row's item and refreshes the row's size and play time. AdjustWaveRow chains
 * the two, so a failed rebuild leaves the row as it was.
 */
#include "palm/WaveAdjustment.h"

#include <algorithm>
#include <array>

#include "audio/Gain.h"

namespace tonaro {

namespace {

constexpr std::array<uint32_t, 4> kDialogRates = {44100, 22050, 11025, 8000};
constexpr uint16_t kKeepChannels = 0;
constexpr uint16_t kConvertedBits = 16;

// Null for any row not of the Wave class, and for a Wave row whose item is not a CWaveItem.
CWaveItem* WaveOf(const CAudioRow& row) {
    return row.Class() == AudioClass::Wave ? dynamic_cast<CWaveItem*>(row.Item()) : nullptr;
}

}  // namespace

int RebuildWave(CWaveItem& working, const CWaveItem& listed, uint32_t rate, int volumeDb) {
    // Passing the listed item's own kept start makes the SetKeptStart step below a no-op.
    return RebuildWave(working, listed, rate, volumeDb, listed.GetKeptStart());
}

int RebuildWave(CWaveItem& working, const CWaveItem& listed, uint32_t rate, int volumeDb, uint32_t keptStart) {
    // Rejected before TakePcm, so an unsupported rate or volume touches nothing.
    if (std::find(kDialogRates.begin(), kDialogRates.end(), rate) == kDialogRates.end() || volumeDb < kMinGainDb ||
        volumeDb > kMaxGainDb)
        return kResultUnsupported;
    if (!working.TakePcm(&listed)) return kResultFailed;
    if (keptStart != listed.GetKeptStart()) {
        if (const int result = working.SetKeptStart(keptStart); result != kResultOk) return result;
    }
    // Only lowers the rate: a 22050 Hz file asked for 44100 keeps 22050, and asked for 11025 it is
    // converted.
    if (rate < listed.GetFileRate()) {
        if (const int result = working.ConvertPcm(rate, kKeepChannels, kConvertedBits); result != kResultOk)
            return result;
    }
    working.ApplyGain(volumeDb);
    return working.EncodeAdpcmToFit(kDatabaseSizeRule);
}

int CommitWave(CAudioRow& row, const CWaveItem& working) {
    CWaveItem* listed = WaveOf(row);
    if (!listed) return kResultUnsupported;
    if (!listed->TakeOutput(&working)) return kResultNoMemory;
    row.UpdateConvertedSize();
    row.UpdatePlayTime();
    return kResultOk;
}

int AdjustWaveRow(CAudioRow& row, uint32_t rate, int volumeDb) {
    const CWaveItem* listed = WaveOf(row);
    // A row without a wave item passes start 0; the overload below then rejects the row anyway.
    return AdjustWaveRow(row, rate, volumeDb, listed ? listed->GetKeptStart() : 0);
}

int AdjustWaveRow(CAudioRow& row, uint32_t rate, int volumeDb, uint32_t keptStart) {
    // A row of another class reports unsupported; a Wave row that holds no CWaveItem reports
    // failure.
    if (row.Class() != AudioClass::Wave) return kResultUnsupported;
    const CWaveItem* listed = WaveOf(row);
    if (!listed) return kResultFailed;
    CWaveItem working;
    if (const int result = RebuildWave(working, *listed, rate, volumeDb, keptStart); result != kResultOk) return result;
    return CommitWave(row, working);
}

}  // namespace tonaro
