#pragma once

#include <QObject>

namespace tonaro {

// Work that must not start inside other work waits here: files handed over or dropped start
// their batch only when no modal window is open and no step of the window (a batch, a deletion,
// a write) runs, that is when the program's own loop is idle again.
class CIdleGate final : public QObject {
    Q_OBJECT

public:
    static CIdleGate& Instance();
    bool IsIdle() const { return busySteps_ == 0; }

    // A step that waiting work must not interrupt, for the life of the object. Modal windows,
    // however deep, and steps that pump events hold one.
    class Step {
    public:
        Step();
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;
    };

Q_SIGNALS:
    // The last step ended; delivered from the event loop, after the step's caller has returned.
    void idle();

private:
    CIdleGate() = default;
    int busySteps_ = 0;
};

}  // namespace tonaro
