#include "app/adjust/WaveformWidget.h"

#include <QPainter>
#include <algorithm>

namespace tonaro {

namespace {

const QColor kClipColor(255, 0, 0);

}  // namespace

CWaveformWidget::CWaveformWidget(QSize size, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("waveformStrip"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFixedSize(size);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void CWaveformWidget::ShowSound(CWaveItem& item) {
    const CWaveformStrip strip(item, size_t(std::max(1, contentsRect().width())));
    columns_ = strip.Columns();
    clippedSamples_ = strip.ClippedSamples();
    update();
}

void CWaveformWidget::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    const QRect area = contentsRect();
    QPainter painter(this);
    const int middle = area.top() + area.height() / 2;
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(area.left(), middle, area.right(), middle);
    // A sample's height: half the area for full scale, upwards for positive values.
    const auto y = [&](int sample) { return middle - sample * (area.height() / 2) / 32768; };
    const QColor normal = palette().color(QPalette::Highlight);
    for (size_t column = 0; column < columns_.size() && int(column) < area.width(); ++column) {
        const WaveformColumn& c = columns_[column];
        painter.setPen(c.clipped ? kClipColor : normal);
        const int x = area.left() + int(column);
        painter.drawLine(x, y(c.high), x, y(c.low));
    }
}

}  // namespace tonaro
