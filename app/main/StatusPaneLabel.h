#pragma once

#include <QLabel>

namespace tonaro {

// A pane of the status bar as wide as it is asked to be while the window has room, and narrower
// when it has not, so that it never holds the window at its width.
class CStatusPaneLabel final : public QLabel {
public:
    using QLabel::QLabel;

    void SetWantedWidth(int width) {
        wanted_ = width;
        updateGeometry();
    }
    QSize sizeHint() const override { return {wanted_, QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

private:
    int wanted_ = 0;
};

}  // namespace tonaro
