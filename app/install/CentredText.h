#pragma once

#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "app/common/DialogUnits.h"

namespace tonaro {

// A centred text of a message dialog: each line on one line of its own when it fits 400 dialog
// units and, with the dialog's margins, two thirds of the screen (as much as Qt gives a new
// window), else wrapped. `beside`: the width of what stands beside the text in its row.
inline QLabel* CentredText(const QString& text, const char* name, QWidget* parent, int beside = 0) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
    const int margins = 2 * label->style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    const int screen = label->screen()->availableGeometry().width() * 2 / 3 - margins - beside;
    label->setMinimumWidth(std::min({widest + 1, CDialogUnits(label->font()).X(400), screen}));
    return label;
}

}  // namespace tonaro
