/*
 * One process-wide busy counter: each Step raises it, and the last Step to end queues idle onto
 * the event loop.
 */
#include "app/common/IdleGate.h"

namespace tonaro {

CIdleGate& CIdleGate::Instance() {
    static CIdleGate gate;
    return gate;
}

CIdleGate::Step::Step() {
    ++Instance().busySteps_;
}

CIdleGate::Step::~Step() {
    CIdleGate& gate = Instance();
    if (--gate.busySteps_ == 0) QMetaObject::invokeMethod(&gate, &CIdleGate::idle, Qt::QueuedConnection);
}

}  // namespace tonaro
