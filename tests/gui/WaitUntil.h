#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace tonaro::test {

// Handles events until `condition` holds; false when it still fails after a generous bound, which
// only keeps a broken test from hanging.
template <typename Condition>
bool WaitUntil(Condition condition) {
    const QDeadlineTimer bound(10000);
    while (!condition()) {
        if (bound.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

}  // namespace tonaro::test
