/*
 * Measures a font once and scales layout units to pixels with MulDiv against that average width
 * and height.
 */
#include "app/common/DialogUnits.h"

#include <QFontMetrics>

#include "audio/MulDiv.h"

namespace tonaro {

CDialogUnits::CDialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    static const QString kAlphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int letters = int(kAlphabet.size());
    // Rounded average letter width: an advance of 312 over 52 letters gives 312/26 = 12, and
    // (12+1)/2 = 6.
    baseX_ = (metrics.horizontalAdvance(kAlphabet) / (letters / 2) + 1) / 2;
    baseY_ = metrics.height();
}

int CDialogUnits::X(int units) const {
    return MulDiv(units, baseX_, 4);
}
int CDialogUnits::Y(int units) const {
    return MulDiv(units, baseY_, 8);
}

}  // namespace tonaro
