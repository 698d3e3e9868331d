// Loading and the rate dialog's click on 17 s of 44.1 kHz stereo made with sox, each done two
// ways in the same run: as before (the whole PCM encoded, then cut to fit the database) and as
// now (only the blocks that fit encoded; for a click also the waveform strip that the dialog
// redraws). Prints wall times, the fastest of alternating runs, their ratio and whether the two
// ways give the same bytes. The goal for a click with its redraw is 0.5 s.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "audio/WaveItem.h"
#include "audio/WaveformStrip.h"
#include "palm/AudioRow.h"
#include "palm/WaveAdjustment.h"

namespace fs = std::filesystem;
using namespace tonaro;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 3;
constexpr size_t kStripColumns = 400;  // about the dialog's width in pixels
constexpr uint32_t kRates[] = {44100, 22050, 11025, 8000};

std::vector<uint8_t> Payload(CWaveItem& item) {
    const uint8_t* data = item.LockPayload();
    std::vector<uint8_t> out(data, data + item.GetPayloadSize());
    item.UnlockPayload();
    return out;
}

double Seconds(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Pair {
    double before = 1e9, after = 1e9;
};

// The fastest of kRuns runs of each, alternating so that both see the same neighbours.
Pair Fastest(const std::function<void()>& before, const std::function<void()>& after) {
    Pair best;
    for (int run = 0; run < kRuns; ++run) {
        best.before = std::min(best.before, Seconds(before));
        best.after = std::min(best.after, Seconds(after));
    }
    return best;
}

void Print(const char* what, const Pair& pair, bool same, double strip = -1) {
    std::printf("%-20s %8.3f s %8.3f s %7.1fx  %s", what, pair.before, pair.after, pair.before / pair.after,
                same ? "same bytes" : "BYTES DIFFER");
    if (strip >= 0) std::printf("  (strip %.4f s)", strip);
    std::printf("\n");
}

// The click as it was: the whole PCM at the rate encoded, then cut by the size rule.
void ClickAsBefore(CWaveItem& working, const CWaveItem& listed, uint32_t rate) {
    working.TakePcm(&listed);
    if (listed.GetFileRate() > rate) working.ConvertPcm(rate, 0, 16);
    working.EncodeAdpcm();
    working.SetShortened(0);
    if (working.GetRecordSize() > kDatabaseSizeRule.maxRecordSize) working.FitToSize(kDatabaseSizeRule.fitLimit);
}

}  // namespace

int main() {
    char pattern[] = "/tmp/adjust_bench_XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const fs::path dir = pattern;
    const std::string path = (dir / "long.wav").string();
    const std::string sox = "sox -n -r 44100 -b 16 -c 2 " + path +
                            " synth 17 sawtooth 110-220 sine 440-3520 tremolo 5 60 vol 0.6 >/dev/null 2>&1";
    if (std::system(sox.c_str()) != 0) {
        std::fprintf(stderr, "sox failed\n");
        return 1;
    }
    std::vector<uint8_t> bytes;
    if (auto file = CDiskFile::Open(path, CDiskFile::Mode::Read); !file || !file->ReadAll(bytes, 1u << 26)) return 1;
    fs::remove_all(dir);

    std::printf("17 s of 44.1 kHz stereo; wall time, fastest of %d alternating runs (the machine is shared)\n", kRuns);
    std::printf("%-20s %10s %10s %8s\n", "", "before", "now", "ratio");

    CWaveItem before, after;
    const Pair load = Fastest(
        [&] {
            CMemoryFile file(bytes);
            before.Load(file);
            if (before.GetRecordSize() > kDatabaseSizeRule.maxRecordSize) before.FitToSize(kDatabaseSizeRule.fitLimit);
        },
        [&] {
            CMemoryFile file(bytes);
            after.LoadToFit(file, kDatabaseSizeRule);
        });
    Print("load", load, Payload(before) == Payload(after));

    const CWaveItem& listed = after;
    for (uint32_t rate : kRates) {
        CWaveItem old, now;
        old = listed;
        now = listed;
        double strip = 1e9;
        size_t columns = 0;
        const Pair click =
            Fastest([&] { ClickAsBefore(old, listed, rate); },
                    [&] {
                        RebuildWave(now, listed, rate, 0);
                        strip = std::min(
                            strip, Seconds([&] { columns = CWaveformStrip(now, kStripColumns).Columns().size(); }));
                    });
        if (columns != kStripColumns) return 1;
        const std::string what = "click " + std::to_string(rate) + " Hz";
        Print(what.c_str(), click, Payload(old) == Payload(now) && old.IsShortened() == now.IsShortened(), strip);
    }
    return 0;
}
