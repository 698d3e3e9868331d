/*
 * Fits a window title to a pixel width. The entry name is cut one legacy code-page byte at a time,
 * with "..." added, until the filled-in format fits. CaptionFont supplies the font the title is
 * measured in.
 */
#include "app/adjust/CaptionTitle.h"

#include <QApplication>
#include <QFontMetrics>

#include "audio/LegacyCodePage.h"

namespace tonaro {

namespace {

QString WithName(const QString& format, const std::string& name) {
    return format.arg(QString::fromStdString(name));
}

}  // namespace

QString FitCaptionTitle(const QString& format, const std::string& name, const QFontMetrics& metrics, int width) {
    const LegacyCodePage codePage = CurrentLegacyCodePage();
    QString title = WithName(format, name);
    size_t bytes = EncodeLegacy(name, codePage).size();
    // Each pass drops one more byte from the name. At 0 bytes the loop ends, showing just "...",
    // even when the title is still too wide.
    while (bytes > 0 && metrics.horizontalAdvance(title) > width) {
        --bytes;
        title = WithName(format, CutToLegacyBytes(name, bytes, codePage) + "...");
    }
    return title;
}

QFont CaptionFont() {
    // Asks Qt for the font it registers under the title-bar widget's class name.
    return QApplication::font("QMdiSubWindowTitleBar");
}

}  // namespace tonaro
