#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>

namespace tonaro {

// Progress and cancellation of one long operation, shared by the flow that shows it and the
// converting code deep inside it, which knows neither the window nor its own share of the work.
// Positions are plain integers of the owner's scale (0..65535 for the progress bars). There is one
// state per process, reached through Global() and never passed around: the flows that run one at a
// time and the cancel requests from windows and signals all meet in it.
class CProgressState {
public:
    enum Kind : int {
        kPercent = 1,   // percent of the current range; dropped once cancelled
        kPosition = 2,  // absolute position; dropped once cancelled
        kAlways = 3,    // passed on even after a cancel
    };
    using Callback = void (*)(int kind, void* target, int32_t value);

    static CProgressState& Global();
    CProgressState(const CProgressState&) = delete;
    CProgressState& operator=(const CProgressState&) = delete;

    void BeginProgress(void* target, Callback callback, int32_t low, int32_t high);
    void EndProgress();
    std::pair<int32_t, int32_t> GetProgressRange() const;
    void SetProgressRange(int32_t low, int32_t high);
    // Narrows [low, high] to its part from `startPercent` to `endPercent`.
    void SetProgressSubRange(int32_t low, int32_t high, int32_t startPercent, int32_t endPercent);
    // The callback always runs outside the lock, so it may call the state itself.
    void ReportProgress(int kind, int32_t value) const;
    void RequestCancel() { cancelled_.store(1, std::memory_order_relaxed); }
    // Cheap enough to poll after every event of a conversion.
    bool IsCancelled() const { return cancelled_.load(std::memory_order_relaxed) != 0; }

private:
    CProgressState() = default;

    mutable std::mutex lock_;
    Callback callback_ = nullptr;
    int32_t low_ = 0;
    int32_t high_ = 0;
    void* target_ = nullptr;
    std::atomic<int> cancelled_{0};
};

// Saves the current range and restores it when the step ends, however it ends.
class CProgressRangeGuard {
public:
    CProgressRangeGuard() : saved_(state_.GetProgressRange()) {}
    ~CProgressRangeGuard() { state_.SetProgressRange(saved_.first, saved_.second); }
    CProgressRangeGuard(const CProgressRangeGuard&) = delete;
    CProgressRangeGuard& operator=(const CProgressRangeGuard&) = delete;

    // Sets the state's range to the part of the saved range from `startPercent` to `endPercent`.
    void Narrow(int32_t startPercent, int32_t endPercent) {
        state_.SetProgressSubRange(saved_.first, saved_.second, startPercent, endPercent);
    }

private:
    CProgressState& state_ = CProgressState::Global();
    std::pair<int32_t, int32_t> saved_;
};

// Reports a running count as a percentage of the current range, only when the percentage moves.
class CPercentReporter {
public:
    explicit CPercentReporter(uint64_t total) : total_(total ? total : 1) {}
    void Update(uint64_t done) {
        const int percent = int(done >= total_ ? 100 : done * 100 / total_);
        if (percent == last_) return;
        last_ = percent;
        state_.ReportProgress(CProgressState::kPercent, percent);
    }

private:
    CProgressState& state_ = CProgressState::Global();
    uint64_t total_;
    int last_ = -1;
};

// One long operation's run of the state: begun on construction with `target` and its position
// callback over the full range, and ended however the operation ends. Any leftover of an earlier
// run (a cancel included) is cleared first. Both front ends wrap their progress display in one.
class CProgressSession {
public:
    static constexpr int32_t kProgressTop = 65535;

    CProgressSession(void* target, CProgressState::Callback callback) {
        CProgressState& state = CProgressState::Global();
        state.EndProgress();
        state.BeginProgress(target, callback, 0, kProgressTop);
    }
    ~CProgressSession() { CProgressState::Global().EndProgress(); }
    CProgressSession(const CProgressSession&) = delete;
    CProgressSession& operator=(const CProgressSession&) = delete;
};

}  // namespace tonaro
