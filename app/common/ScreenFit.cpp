#include "app/common/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace tonaro {

void FitOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    // The frame the window manager adds is known once the window has been shown; before that room
    // is kept for a title bar and borders.
    QSize frame = window.frameGeometry().size() - window.geometry().size();
    if (frame.isEmpty()) {
        const int border = window.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
        frame = QSize(2 * border, window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window) + border);
    }
    const QSize room = (available.size() - frame).expandedTo(window.minimumSize());
    window.resize(window.size().boundedTo(room));
    // A window the program has not placed is placed by the window manager, on screen.
    if (!window.testAttribute(Qt::WA_Moved)) return;
    const QRect placed(window.pos(), window.size() + frame);
    const int x = std::max(available.left(), std::min(placed.left(), available.right() + 1 - placed.width()));
    const int y = std::max(available.top(), std::min(placed.top(), available.bottom() + 1 - placed.height()));
    window.move(x, y);
}

}  // namespace tonaro
