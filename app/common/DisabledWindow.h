#pragma once

#include <QPointer>
#include <QWidget>

namespace tonaro {

// Disables a window for the life of the object and always enables it again, however the
// operation that needed it ends.
class CDisabledWindow {
public:
    explicit CDisabledWindow(QWidget* window) : window_(window) {
        if (window_) window_->setEnabled(false);
    }
    ~CDisabledWindow() {
        if (window_) window_->setEnabled(true);
    }
    CDisabledWindow(const CDisabledWindow&) = delete;
    CDisabledWindow& operator=(const CDisabledWindow&) = delete;

private:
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
