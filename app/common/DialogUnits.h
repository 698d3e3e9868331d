#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

namespace tonaro {

// Dialog units of a font: a quarter of its average character width across, an eighth of its
// height down, as the window layouts of the program are given.
class CDialogUnits {
public:
    explicit CDialogUnits(const QFont& font);

    int X(int units) const;
    int Y(int units) const;
    QRect Rect(int x, int y, int width, int height) const { return {X(x), Y(y), X(width), Y(height)}; }
    QSize Size(int width, int height) const { return {X(width), Y(height)}; }

private:
    int baseX_;
    int baseY_;
};

}  // namespace tonaro
