/*
 * Clears only the minimized bit, so a maximized window stays maximized when shown again.
 */
#include "app/instance/RaiseWindow.h"

#include <QWidget>

namespace tonaro {

void RaiseWindow(QWidget& window) {
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace tonaro
