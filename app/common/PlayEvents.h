#pragma once

#include <QEvent>
#include <cstdint>

#include "preview/PlayReceiver.h"

class QObject;

namespace tonaro {

// A player message (kWmPlayTime or kWmPlayEnd) delivered to a window as a Qt event.
class CPlayEvent final : public QEvent {
public:
    CPlayEvent(uint32_t message, uint32_t param) : QEvent(EventType()), message_(message), param_(param) {}
    static QEvent::Type EventType();

    uint32_t Message() const { return message_; }
    uint32_t Param() const { return param_; }

private:
    uint32_t message_;
    uint32_t param_;
};

// Turns the player's messages, posted on its device thread, into CPlayEvents posted to the window
// that started the preview; the window handles them on its own thread. The window must outlive
// the preview it started (Stop before it goes).
class CWindowPlayReceiver final : public CPlayReceiver {
public:
    explicit CWindowPlayReceiver(QObject* window) : window_(window) {}
    void Post(uint32_t message, uint32_t param) override;

private:
    QObject* window_;
};

}  // namespace tonaro
