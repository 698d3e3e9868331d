/*
 * Registers one custom event type on first use and posts each player message to the window as a
 * new CPlayEvent, which Qt takes over.
 */
#include "app/common/PlayEvents.h"

#include <QCoreApplication>

namespace tonaro {

QEvent::Type CPlayEvent::EventType() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void CWindowPlayReceiver::Post(uint32_t message, uint32_t param) {
    QCoreApplication::postEvent(window_, new CPlayEvent(message, param));
}

}  // namespace tonaro
