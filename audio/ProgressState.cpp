/*
 * Keeps the one shared progress state. BeginProgress installs a target, callback and range and
 * clears any cancel, and EndProgress clears them all again. In between, the range is set directly
 * or narrowed by percentages. ReportProgress turns percentages into positions of that range.
 */
#include "audio/ProgressState.h"

#include "audio/MulDiv.h"

namespace tonaro {

CProgressState& CProgressState::Global() {
    static CProgressState state;
    return state;
}

void CProgressState::BeginProgress(void* target, Callback callback, int32_t low, int32_t high) {
    std::lock_guard guard(lock_);
    target_ = target;
    callback_ = callback;
    low_ = low;
    high_ = high;
    cancelled_.store(0, std::memory_order_relaxed);
}

void CProgressState::EndProgress() {
    std::lock_guard guard(lock_);
    target_ = nullptr;
    callback_ = nullptr;
    low_ = high_ = 0;
    cancelled_.store(0, std::memory_order_relaxed);
}

std::pair<int32_t, int32_t> CProgressState::GetProgressRange() const {
    std::lock_guard guard(lock_);
    return {low_, high_};
}

void CProgressState::SetProgressRange(int32_t low, int32_t high) {
    std::lock_guard guard(lock_);
    low_ = low;
    high_ = high;
}

void CProgressState::SetProgressSubRange(int32_t low, int32_t high, int32_t startPercent, int32_t endPercent) {
    // Both ends are measured from the same `low` over the whole span: for 10000..20000 with 10 to
    // 70 percent the new range is 11000..17000.
    const int32_t newLow = low + MulDiv(high - low, startPercent, 100);
    const int32_t newHigh = low + MulDiv(high - low, endPercent, 100);
    SetProgressRange(newLow, newHigh);
}

void CProgressState::ReportProgress(int kind, int32_t value) const {
    Callback callback;
    void* target;
    int32_t low, high;
    {
        // The callback, target and range are copied under the lock, so a concurrent Begin or End
        // cannot change them mid-report.
        std::lock_guard guard(lock_);
        callback = callback_;
        target = target_;
        low = low_;
        high = high_;
    }
    if (!callback) return;
    // The cancel flag is read once; kAlways reports still reach the callback after a cancel, the
    // other kinds are dropped.
    const bool cancelled = IsCancelled();
    switch (kind) {
        case kPercent:
            if (!cancelled) callback(kPercent, target, low + MulDiv(high - low, value, 100));
            break;
        case kPosition:
            if (!cancelled) callback(kPosition, target, value);
            break;
        case kAlways:
            callback(kAlways, target, value);
            break;
        default:
            break;
    }
}

}  // namespace tonaro
