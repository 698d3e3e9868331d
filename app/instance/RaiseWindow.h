#pragma once

class QWidget;

namespace tonaro {

// Brings a top-level window to the front as far as the window system lets a program: shows it
// again when minimized or hidden, raises it and asks for the keyboard focus.
void RaiseWindow(QWidget& window);

}  // namespace tonaro
