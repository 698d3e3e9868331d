/*
 * Copies a row's adjustable output into a separate item when constructed, and writes it back later
 * through RestoreTo. For a WAVE row only the ADPCM output and the kept start are taken; a MIDI
 * row's whole item is copied.
 */
#include "palm/RowOutput.h"

#include "audio/ResultCode.h"
#include "audio/SmfItem.h"
#include "audio/WaveItem.h"
#include "palm/WaveAdjustment.h"

namespace tonaro {

CRowOutput::CRowOutput(const CAudioRow& row) {
    if (const auto* wave = dynamic_cast<const CWaveItem*>(row.Item())) {
        auto output = std::make_unique<CWaveItem>();
        // If taking the output fails, wave_ stays null. RestoreTo then takes the MIDI path, finds
        // no saved song and answers false.
        if (!output->TakeOutput(wave)) return;
        wave_ = std::move(output);
        keptStart_ = wave->GetKeptStart();
    } else if (const auto* smf = dynamic_cast<const CSmfItem*>(row.Item())) {
        smf_ = std::make_unique<CSmfItem>();
        *smf_ = *smf;
    }
}

CRowOutput::CRowOutput(CRowOutput&&) noexcept = default;
CRowOutput& CRowOutput::operator=(CRowOutput&&) noexcept = default;
CRowOutput::~CRowOutput() = default;

bool CRowOutput::RestoreTo(CAudioRow& row) const {
    if (wave_) {
        if (CommitWave(row, *wave_) != kResultOk) return false;
        auto* listed = dynamic_cast<CWaveItem*>(row.Item());
        // The item is fetched again after CommitWave. SetKeptStart is called only when the listed
        // start differs from the saved one.
        return listed->GetKeptStart() == keptStart_ || listed->SetKeptStart(keptStart_) == kResultOk;
    }
    auto* smf = dynamic_cast<CSmfItem*>(row.Item());
    if (!smf_ || !smf) return false;
    // The row's current name is read before the item is overwritten and set back afterwards, so
    // the restore keeps it.
    const std::string name = row.GetName();
    *smf = *smf_;
    row.SetName(name);
    row.UpdateConvertedSize();
    row.UpdatePlayTime();
    return true;
}

}  // namespace tonaro
