#pragma once

#include <QLabel>
#include <algorithm>

#include "app/common/DialogUnits.h"

namespace tonaro {

// A centred text of a message dialog: each line on one line of its own when it fits 400 dialog
// units, else wrapped.
inline QLabel* CentredText(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
    label->setMinimumWidth(std::min(widest + 1, CDialogUnits(label->font()).X(400)));
    return label;
}

}  // namespace tonaro
