#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace tonaro::test {

// Handles events until `condition` holds; false when it still fails after a generous bound, which
// only keeps a broken test from hanging.
template <typename Condition>
bool WaitUntil(Condition condition, int boundMs = 10000) {
    const QDeadlineTimer bound(boundMs);
    while (!condition()) {
        if (bound.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

}  // namespace tonaro::test
