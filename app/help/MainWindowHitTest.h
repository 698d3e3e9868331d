#pragma once

#include <QPoint>
#include <QRect>
#include <cstdint>

class QMainWindow;
class QWidget;

namespace tonaro {

// The help identifier of each part of the main window: the frame's parts, the status bar, and the
// view's controls, which are known by their object names. This is the one table of them; the help
// tests walk the real window and fail for a named control it does not know.
class CMainWindowHitTest {
public:
    // The part of `frame` at the global point `point`; kHelpNothing off the window.
    static uint32_t HelpIdAt(const QMainWindow& frame, QPoint point);
    // The control that `widget` is or lies in; kHelpNothing for any other widget.
    static uint32_t ControlHelpId(const QWidget* widget);
    // The frame part at `point` outside the client area; both rectangles in the same coordinates.
    static uint32_t NonClientHelpId(const QRect& frame, const QRect& client, QPoint point);
};

}  // namespace tonaro
