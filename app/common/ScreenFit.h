#pragma once

class QWidget;

namespace tonaro {

// Shrinks a top-level window that is larger than its screen's free area to that area and moves it
// wholly onto it, so that a large font or scale factor leaves no part of it out of reach.
void FitOnScreen(QWidget& window);

}  // namespace tonaro
