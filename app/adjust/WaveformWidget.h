#pragma once

#include <QFrame>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/WaveformStrip.h"

namespace tonaro {

class CWaveItem;

// Draws the whole loaded sound of a WAVE item with the part the handheld will play marked: one
// column per pixel of its fixed width, each from the lowest to the highest sample there. The
// kept part's columns are its installed output decoded, red where a sample clipped at the gain;
// the rest is the loaded sound, dimmed. The kept part can be dragged along the sound.
class CWaveformWidget final : public QFrame {
    Q_OBJECT

public:
    CWaveformWidget(QSize size, QWidget* parent);

    // Takes the item's whole sound, kept part and current output, and repaints.
    void ShowSound(CWaveItem& item);
    // Whether a drag may move the kept part (not while the preview plays).
    void SetMovable(bool movable);

    const std::vector<WaveformColumn>& Columns() const { return columns_; }
    size_t ClippedSamples() const { return clippedSamples_; }
    // The columns of the kept part: [KeptBegin(), KeptEnd()).
    int KeptBegin() const { return ColumnOf(keptStart_); }
    int KeptEnd() const;

Q_SIGNALS:
    // The user dropped the kept part at `frame` of the whole sound.
    void KeptStartDragged(uint32_t frame);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int Width() const { return std::max(1, contentsRect().width()); }
    int ColumnOf(uint64_t frame) const;
    // The whole sound's envelope, made again only when another sound is shown.
    void TakeWholeSound(const CWaveItem& item);
    // The start a drag that moved `dx` pixels from where it began gives.
    uint32_t DraggedStart(int dx) const;

    std::vector<WaveformColumn> wholeColumns_;
    const uint8_t* wholeOf_ = nullptr;  // the whole sound wholeColumns_ were made from
    std::vector<WaveformColumn> columns_;
    size_t clippedSamples_ = 0;
    uint32_t wholeFrames_ = 0;
    uint32_t keptStart_ = 0;  // frames of the whole sound
    uint32_t keptFrames_ = 0;
    uint32_t latestStart_ = 0;
    bool movable_ = true;
    int dragFromX_ = -1;  // where the press of a drag was; -1 while none is under way
    uint32_t dragFromStart_ = 0;
};

}  // namespace tonaro
