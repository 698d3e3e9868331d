#pragma once

#include <array>

#include "app/adjust/AdjustDialog.h"
#include "audio/SmfItem.h"
#include "audio/WaveItem.h"

class QLabel;
class QSlider;
class QTimer;

namespace tonaro {

class CKeptStartBox;
class CWaveformWidget;

// "Volume Conversion Control": the Master Volume (0..127) of a MIDI entry or the gain
// (-12..+12 dB) of a WAVE entry. For a WAVE entry the working copy is re-encoded at the slider's
// gain once the slider rests, and the strip and a line below it show what the handheld will play
// and how many samples clip. The strip holds the whole sound; the kept part of a long one may be
// moved there or typed.
class CVolumeDlg final : public CAdjustDialog {
    Q_OBJECT

public:
    CVolumeDlg(CAudioRow& row, CPreviewPlayer& player, QWidget* parent);
    ~CVolumeDlg() override;

private:
    bool IsWave() const;
    void AddWaveViews(QLayout& layout);
    // Re-encodes the working WAVE copy at the slider's gain and the chosen kept start unless it was
    // built so; false when that fails.
    bool UpdateWave();
    void ShowClips();
    void StartPreview() override;
    void EnableAdjusting(bool enabled) override;
    bool Commit() override;

    CSmfItem smf_;
    CWaveItem wave_;
    int builtGainDb_ = 0;     // the gain wave_'s output was encoded with
    uint32_t keptStart_ = 0;  // frames of the whole sound, as chosen
    QSlider* slider_;
    QLabel* value_ = nullptr;               // the value the slider's position applies
    std::array<QLabel*, 4> scaleLabels_{};  // low, middle, high and the value: enabled with the slider
    CWaveformWidget* strip_ = nullptr;
    CKeptStartBox* keptBox_ = nullptr;
    QLabel* clips_ = nullptr;
    QTimer* rest_ = nullptr;  // runs while the slider moves
};

}  // namespace tonaro
