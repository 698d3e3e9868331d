/*
 * Runs a click-for-help mode over one window and supplies the modifier mask that every F1 check
 * uses. Enter saves the status message, shows the help cursor, grabs the mouse if the owner is
 * visible and filters every application event. The filter swallows input, turning a left click
 * into topicAt_ at the global point and F1 into keyTopic_. Leave undoes Enter through Release and
 * then restores the message. The destructor calls only Release, so it leaves the status bar as it
 * is. Enter does nothing when already active and Leave does nothing when inactive, so repeated
 * calls are harmless.
 */
#include "app/help/HelpMode.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "app/common/StringTable.h"
#include "app/help/HelpHost.h"
#include "app/help/HelpService.h"

namespace tonaro {

namespace {

// Null when no help service exists; Enter and Leave then leave the status bar alone.
CHelpHost* Host() {
    const CHelpService* help = CHelpService::Current();
    return help ? &help->Host() : nullptr;
}

}  // namespace

// Meta and keypad bits are masked out, so only Shift, Ctrl and Alt tell the F1 forms apart.
Qt::KeyboardModifiers HelpKeyModifiers(const QKeyEvent& key) {
    return key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

CHelpMode::CHelpMode(QWidget& owner, TopicAt topicAt, Topic keyTopic)
    : owner_(owner), topicAt_(std::move(topicAt)), keyTopic_(std::move(keyTopic)) {}

CHelpMode::~CHelpMode() {
    if (active_) Release();
}

void CHelpMode::Enter() {
    if (active_) return;
    active_ = true;
    if (CHelpHost* host = Host()) {
        const int shown = host->StatusMessage();
        // If no message was shown, Leave puts back the idle message instead of an empty pane.
        savedMessage_ = shown != 0 ? shown : kIdsIdleMessage;
        host->SetStatusMessage(kIdsHelpModeMessage);
    }
    QApplication::setOverrideCursor(QCursor(Qt::WhatsThisCursor));
    // A hidden owner does not take the grab. Release lets go of the mouse only if this widget
    // still holds the grab.
    if (owner_.isVisible()) owner_.grabMouse();
    qApp->installEventFilter(this);
}

void CHelpMode::Leave() {
    if (!active_) return;
    Release();
    if (CHelpHost* host = Host()) host->SetStatusMessage(savedMessage_);
}

void CHelpMode::Release() {
    active_ = false;
    qApp->removeEventFilter(this);
    if (QWidget::mouseGrabber() == &owner_) owner_.releaseMouse();
    QApplication::restoreOverrideCursor();
}

bool CHelpMode::eventFilter(QObject* /*watched*/, QEvent* event) {
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Keys come as key presses, so no shortcut fires during the mode.
            event->accept();
            return true;
        case QEvent::KeyPress:
            return FilterKey(event);
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
            return FilterMouse(event);
        case QEvent::KeyRelease:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::NonClientAreaMouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
    }
}

bool CHelpMode::FilterKey(QEvent* event) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        Leave();
    } else if (key->key() == Qt::Key_F1 && HelpKeyModifiers(*key) == Qt::NoModifier) {
        LeaveAndShow(keyTopic_());
    }
    return true;
}

bool CHelpMode::FilterMouse(QEvent* event) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // A right or middle click is swallowed and does not end the mode.
    if (mouse->button() == Qt::LeftButton) LeaveAndShow(topicAt_(mouse->globalPosition().toPoint()));
    return true;
}

void CHelpMode::LeaveAndShow(std::optional<uint32_t> topic) {
    Leave();
    // Leave runs first and removes the filter, so the help window's own input is not swallowed as
    // it opens.
    if (topic) CHelpService::ShowCurrent(*topic);
}

}  // namespace tonaro
