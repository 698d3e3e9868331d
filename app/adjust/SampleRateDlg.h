#pragma once

#include <cstdint>
#include <vector>

#include "app/adjust/AdjustDialog.h"
#include "audio/WaveItem.h"

class QButtonGroup;
class QLabel;

namespace tonaro {

class CKeptStartBox;
class CWaveformWidget;

// "Adjust Sampling Rate" for a WAVE entry: a rate button re-encodes the working copy from the
// entry's loaded PCM; the play time and converted size follow (red when the sound is cut) and
// the strip shows the whole sound with the part the handheld will play marked, which the user
// may move. Only rates up to the file's own are offered.
class CSampleRateDlg final : public CAdjustDialog {
    Q_OBJECT

public:
    // `row` must be a WAVE row.
    CSampleRateDlg(CAudioRow& row, CPreviewPlayer& player, QWidget* parent);
    ~CSampleRateDlg() override;

private:
    void OnRateClicked(int rate);
    // Re-encodes the working copy at `rate` from `keptStart` and shows the result.
    void Rebuild(uint32_t rate, uint32_t keptStart);
    void ShowResult();
    void StartPreview() override;
    void EnableAdjusting(bool enabled) override;
    bool Commit() override;

    const CWaveItem& listed_;
    CWaveItem working_;
    uint32_t playTimeMs_;
    uint32_t convertedSize_;
    QButtonGroup* rates_;
    std::vector<QLabel*> rateUnits_;  // the "kHz" beside each rate, enabled with it
    QLabel* playTimeLabel_;
    QLabel* sizeLabel_;
    CWaveformWidget* strip_;
    CKeptStartBox* keptStart_;
};

}  // namespace tonaro
