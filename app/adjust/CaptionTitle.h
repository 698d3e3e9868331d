#pragma once

#include <QFont>
#include <QString>
#include <string>

class QFontMetrics;

namespace tonaro {

// `format` with its "%1" replaced by the entry name `name` (UTF-8). While the title is wider than
// `width` pixels in `metrics`, the name loses one legacy byte more, never half a character, and
// "..." is appended.
QString FitCaptionTitle(const QString& format, const std::string& name, const QFontMetrics& metrics, int width);

// The font of window titles, as far as Qt knows it.
QFont CaptionFont();

}  // namespace tonaro
