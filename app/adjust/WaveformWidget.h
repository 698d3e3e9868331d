#pragma once

#include <QFrame>
#include <cstddef>
#include <vector>

#include "audio/WaveformStrip.h"

namespace tonaro {

class CWaveItem;

// Draws what the handheld will play of a WAVE item: one column per pixel of its fixed width,
// each from the lowest to the highest sample there, red where a sample clipped at the gain.
class CWaveformWidget final : public QFrame {
    Q_OBJECT

public:
    CWaveformWidget(QSize size, QWidget* parent);

    // Takes the item's current output and repaints.
    void ShowSound(CWaveItem& item);

    const std::vector<WaveformColumn>& Columns() const { return columns_; }
    size_t ClippedSamples() const { return clippedSamples_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<WaveformColumn> columns_;
    size_t clippedSamples_ = 0;
};

}  // namespace tonaro
