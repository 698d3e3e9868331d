#pragma once

#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace tonaro {

// Disables a window for the life of the object and enables it again however the operation that
// needed it ends. Steps may overlap: the window counts them and comes back only when the last one
// ends, so that no step enables a window that another still needs disabled.
class CDisabledWindow {
public:
    explicit CDisabledWindow(QWidget* window) : window_(window) {
        if (!window_) return;
        window_->setProperty(kSteps, window_->property(kSteps).toInt() + 1);
        window_->setEnabled(false);
    }
    ~CDisabledWindow() {
        if (!window_) return;
        const int steps = window_->property(kSteps).toInt() - 1;
        window_->setProperty(kSteps, steps);
        if (steps == 0) window_->setEnabled(true);
    }
    CDisabledWindow(const CDisabledWindow&) = delete;
    CDisabledWindow& operator=(const CDisabledWindow&) = delete;

private:
    static constexpr const char* kSteps = "tonaroDisablingSteps";
    QPointer<QWidget> window_;
};

// Stops a widget from repainting for the life of the object, then repaints it once.
class CSuspendedRedraw {
public:
    explicit CSuspendedRedraw(QWidget* widget) : widget_(widget) {
        if (widget_) widget_->setUpdatesEnabled(false);
    }
    ~CSuspendedRedraw() {
        if (!widget_) return;
        widget_->setUpdatesEnabled(true);
        widget_->update();
    }
    CSuspendedRedraw(const CSuspendedRedraw&) = delete;
    CSuspendedRedraw& operator=(const CSuspendedRedraw&) = delete;

private:
    QPointer<QWidget> widget_;
};

}  // namespace tonaro
