/*
 * Draws a fixed-size strip in which each pixel column spans the lowest to highest sample of its
 * frames. ShowSound combines two envelopes: the cached whole-sound envelope from PcmEnvelope, and
 * over the kept columns a CWaveformStrip of the item's output. It also refreshes the kept start,
 * length and latest start that the mouse handlers use. A drag moves keptStart_ locally and emits
 * KeptStartDragged only on release, leaving the owner to re-encode and call ShowSound again.
 */
#include "app/adjust/WaveformWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "app/adjust/KeptPart.h"
#include "app/common/StringTable.h"
#include "audio/WaveItem.h"

namespace tonaro {

namespace {

const QColor kClipColor(255, 0, 0);
// The kept part's background: the highlight, faint enough for the columns to stand out on it.
constexpr int kKeptShadeAlpha = 48;

}  // namespace

CWaveformWidget::CWaveformWidget(QSize size, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("waveformStrip"));
    setAccessibleName(LoadStr(TemplateText::kWaveformName));
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFixedSize(size);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void CWaveformWidget::ShowSound(CWaveItem& item) {
    // This runs first because KeptBegin and KeptEnd divide by the wholeFrames_ it sets.
    TakeWholeSound(item);
    keptStart_ = item.GetKeptStart();
    keptFrames_ = item.GetKeptFrames();
    latestStart_ = LatestKeptStart(item);
    const int begin = KeptBegin();
    const int end = KeptEnd();
    // The kept strip gets exactly the kept columns; for example, begin 30 and end 90 gives 60.
    const CWaveformStrip kept(item, size_t(end - begin));
    columns_ = wholeColumns_;
    // Padded to the full width, so the copy at `begin` stays in bounds even when the whole
    // envelope came back empty.
    columns_.resize(size_t(Width()));
    std::copy(kept.Columns().begin(), kept.Columns().end(), columns_.begin() + begin);
    clippedSamples_ = kept.ClippedSamples();
    // The resize cursor is shown only when the part can move.
    setCursor(latestStart_ > 0 ? Qt::SizeHorCursor : Qt::ArrowCursor);
    update();
}

void CWaveformWidget::TakeWholeSound(const CWaveItem& item) {
    // The PCM pointer identifies the sound; the same pointer reuses the envelope unless it was
    // empty.
    if (item.GetWholePcm() == wholeOf_ && !wholeColumns_.empty()) return;
    wholeOf_ = item.GetWholePcm();
    wholeFrames_ = item.GetWholeFrames();
    wholeColumns_ = PcmEnvelope(item.GetWholeFormat(), wholeOf_, item.GetWholePcmSize(), size_t(Width()));
}

void CWaveformWidget::SetMovable(bool movable) {
    movable_ = movable;
    // Clearing dragFromX_ cancels any drag under way.
    dragFromX_ = -1;
}

int CWaveformWidget::ColumnOf(uint64_t frame) const {
    if (wholeFrames_ == 0) return 0;
    // For example, frame 45000 of 90000 at width 180 gives column 90; the last frame is clamped to
    // the last column.
    return int(std::min<uint64_t>(uint64_t(Width()) - 1, frame * uint64_t(Width()) / wholeFrames_));
}

int CWaveformWidget::KeptEnd() const {
    if (wholeFrames_ == 0) return Width();
    // Rounded up, so that a part shorter than a column still has one.
    const uint64_t end = (uint64_t(keptStart_) + keptFrames_) * uint64_t(Width());
    // Start 0 with 1000 of 90000 frames at width 180 ends at column 2; a single kept frame still
    // ends at column 1.
    const int column = int(std::min<uint64_t>(uint64_t(Width()), (end + wholeFrames_ - 1) / wholeFrames_));
    // This gives at least one column, even when the part begins in the last column.
    return std::max(column, KeptBegin() + 1);
}

uint32_t CWaveformWidget::DraggedStart(int dx) const {
    // Pixels scale to whole-sound frames; 10 px at width 180 over 90000 frames moves 5000. The
    // 64-bit maths keeps negative moves and large products from wrapping before the clamp to
    // 0..latestStart_.
    const int64_t moved = int64_t(dx) * int64_t(wholeFrames_) / Width();
    return uint32_t(std::clamp<int64_t>(int64_t(dragFromStart_) + moved, 0, int64_t(latestStart_)));
}

void CWaveformWidget::mousePressEvent(QMouseEvent* event) {
    // Presses that cannot start a drag go on to QFrame.
    if (!movable_ || latestStart_ == 0 || event->button() != Qt::LeftButton) return QFrame::mousePressEvent(event);
    dragFromX_ = event->position().toPoint().x();
    dragFromStart_ = keptStart_;
}

void CWaveformWidget::mouseMoveEvent(QMouseEvent* event) {
    // With no drag under way, the move goes to QFrame.
    if (dragFromX_ < 0) return QFrame::mouseMoveEvent(event);
    keptStart_ = DraggedStart(event->position().toPoint().x() - dragFromX_);
    update();
}

void CWaveformWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (dragFromX_ < 0) return QFrame::mouseReleaseEvent(event);
    keptStart_ = DraggedStart(event->position().toPoint().x() - dragFromX_);
    dragFromX_ = -1;
    // A release that leaves the start where it was emits nothing.
    if (keptStart_ != dragFromStart_) Q_EMIT KeptStartDragged(keptStart_);
}

void CWaveformWidget::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    const QRect area = contentsRect();
    QPainter painter(this);
    const int begin = KeptBegin();
    const int end = KeptEnd();
    QColor shade = palette().color(QPalette::Highlight);
    shade.setAlpha(kKeptShadeAlpha);
    // The kept columns are shaded first, behind the sample lines.
    painter.fillRect(QRect(area.left() + begin, area.top(), end - begin, area.height()), shade);
    const int middle = area.top() + area.height() / 2;
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(area.left(), middle, area.right(), middle);
    // A sample's height: half the area for full scale, upwards for positive values.
    const auto y = [&](int sample) { return middle - sample * (area.height() / 2) / 32768; };
    const QColor kept = palette().color(QPalette::Highlight);
    const QColor dimmed = palette().color(QPalette::Mid);
    // Drawing stops at whichever is smaller, the column count or the area width.
    for (size_t column = 0; column < columns_.size() && int(column) < area.width(); ++column) {
        const WaveformColumn& c = columns_[column];
        const bool inKept = int(column) >= begin && int(column) < end;
        // A clipped column is red whether or not it lies in the kept part.
        painter.setPen(c.clipped ? kClipColor : inKept ? kept : dimmed);
        const int x = area.left() + int(column);
        painter.drawLine(x, y(c.high), x, y(c.low));
    }
}

}  // namespace tonaro
