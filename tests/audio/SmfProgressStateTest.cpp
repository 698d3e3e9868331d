#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "audio/ProgressState.h"

namespace tonaro {
namespace {

struct Recorder {
    std::vector<std::pair<int, int32_t>> reports;
    static void Callback(int kind, void* target, int32_t value) {
        static_cast<Recorder*>(target)->reports.emplace_back(kind, value);
    }
};

// The one state of the process, idle before and after every test.
class ProgressState : public ::testing::Test {
protected:
    void SetUp() override { state.EndProgress(); }
    void TearDown() override { state.EndProgress(); }

    CProgressState& state = CProgressState::Global();
};

TEST_F(ProgressState, NestedRangesMapPercentages) {
    Recorder recorder;
    state.BeginProgress(&recorder, &Recorder::Callback, 0, 65535);
    // The first of three files: its share ends at 21845.
    state.SetProgressRange(0, 21845);
    state.ReportProgress(CProgressState::kPercent, 100);
    // 70..80 % of the second file's share.
    state.SetProgressSubRange(21845, 43690, 70, 80);
    EXPECT_EQ(state.GetProgressRange(), std::make_pair(37137, 39321));
    state.ReportProgress(CProgressState::kPercent, 50);
    state.ReportProgress(CProgressState::kPosition, 7);
    state.ReportProgress(9, 1);
    EXPECT_EQ(recorder.reports, (std::vector<std::pair<int, int32_t>>{{1, 21845}, {1, 38229}, {2, 7}}));
}

TEST_F(ProgressState, CancelDropsPositionReportsUntilTheNextRun) {
    Recorder recorder;
    state.ReportProgress(CProgressState::kPercent, 50);  // idle: nothing to call
    state.BeginProgress(&recorder, &Recorder::Callback, 0, 100);
    state.RequestCancel();
    state.ReportProgress(CProgressState::kPercent, 50);
    state.ReportProgress(CProgressState::kPosition, 50);
    state.ReportProgress(CProgressState::kAlways, 5);
    EXPECT_TRUE(state.IsCancelled());
    EXPECT_EQ(recorder.reports, (std::vector<std::pair<int, int32_t>>{{3, 5}}));
    state.EndProgress();
    EXPECT_FALSE(state.IsCancelled());
    state.RequestCancel();
    state.BeginProgress(&recorder, &Recorder::Callback, 0, 100);
    EXPECT_FALSE(state.IsCancelled());
}

// A session starts a run free of an earlier run's cancel, moves its target over the full range and
// leaves the state idle however the operation ends.
TEST_F(ProgressState, SessionBeginsCleanAndEndsOnLeaving) {
    Recorder recorder;
    state.BeginProgress(nullptr, nullptr, 0, 100);
    state.RequestCancel();
    {
        CProgressSession session(&recorder, &Recorder::Callback);
        EXPECT_FALSE(state.IsCancelled());
        EXPECT_EQ(state.GetProgressRange(), std::make_pair(0, CProgressSession::kProgressTop));
        state.ReportProgress(CProgressState::kPercent, 50);
        state.RequestCancel();
    }
    EXPECT_FALSE(state.IsCancelled());
    EXPECT_EQ(state.GetProgressRange(), std::make_pair(0, 0));
    state.ReportProgress(CProgressState::kPercent, 100);
    EXPECT_EQ(recorder.reports, (std::vector<std::pair<int, int32_t>>{{1, 32768}}));
}

// The callback runs outside the lock, so it may use the state; reports may come from any thread.
std::atomic<int> g_calls{0};
void ReentrantCallback(int, void*, int32_t) {
    CProgressState::Global().GetProgressRange();
    ++g_calls;
}

TEST_F(ProgressState, CallbackMayCallTheStateFromSeveralThreads) {
    state.BeginProgress(nullptr, &ReentrantCallback, 0, 1000);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this] {
            for (int i = 0; i < 1000; ++i) {
                state.SetProgressSubRange(0, 1000, i % 100, 100);
                state.ReportProgress(CProgressState::kPercent, 50);
            }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(g_calls.load(), 4000);
}

}  // namespace
}  // namespace tonaro
