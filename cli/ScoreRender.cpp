/*
 * Renders score files, recognised by their leading "MMMD" bytes, to a WAVE file through the
 * synthesizer library's whole-song exports. RunScoreRender reads the file and resolves SetRepeat,
 * SendData, FixData, Seek and Generate. RenderScore then loads the score, finds its last event by
 * probing Seek and positions it. It generates all plays but the last with the library repeating,
 * and the last with repeat off so it ends on its own, followed by a capped release tail. The
 * samples are held whole in memory and written in one go at the end.
 */
#include "cli/ScoreRender.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "audio/File.h"
#include "cli/RenderCommand.h"
#include "preview/SynthLibrary.h"

namespace tonaro::cli {
namespace {

constexpr uint32_t kFrameRate = 22050;
// Frames per chunk; FramesOfOnePlay counts every length in whole chunks of this size.
constexpr uint64_t kChunkFrames = 22;
// Generate is called with whole chunks, so its chunks stay where FramesOfOnePlay counts them.
constexpr uint64_t kCallFrames = kChunkFrames * 64;
// Two 16-bit channels per frame.
constexpr uint32_t kBytesPerFrame = 4;
// Release tails longer than this after the last play are cut, so a voice that never decays
// cannot fill the disk.
constexpr uint64_t kMaxTailFrames = 30 * kFrameRate;

// The last event's time: the largest ms that Seek accepts (Seek fails only past it).
uint32_t LastEventMs(const WholeSongApi& api) {
    // Exponential probe first: bad doubles from 1 while Seek succeeds, so good ends at the largest
    // power of two accepted, or 0 if Seek(1) fails. This relies on Seek succeeding at every time
    // up to the last event and failing past it.
    uint64_t good = 0;
    uint64_t bad = 1;
    while (bad <= UINT32_MAX && api.seek(static_cast<uint32_t>(bad)) == 0) {
        good = bad;
        bad *= 2;
    }
    // Then bisect the gap. For example, a last event at 5000 ms stops the probe at good 4096 and
    // bad 8192, and the bisection narrows to good 5000. The mid <= UINT32_MAX test keeps a bad of
    // 2^32 from being truncated into a valid time.
    while (bad - good > 1) {
        const uint64_t mid = good + (bad - good) / 2;
        (mid <= UINT32_MAX && api.seek(static_cast<uint32_t>(mid)) == 0 ? good : bad) = mid;
    }
    // Probing leaves the song positioned somewhere, so it is put back at 0; the result of this
    // seek is not checked.
    api.seek(0);
    return static_cast<uint32_t>(good);
}

// Generates up to `frames` frames, fewer when the song ends first.
void GenerateUpTo(const WholeSongApi& api, uint64_t frames, std::vector<int16_t>& pcm) {
    std::vector<int16_t> buffer(2 * kCallFrames);
    while (frames > 0) {
        // Each call asks for at most kCallFrames, a whole number of chunks, so while the remaining
        // count is a multiple of 22 every call starts on a chunk boundary.
        const uint64_t n = std::min(frames, kCallFrames);
        const uint32_t bytes = api.generate(buffer.data(), static_cast<uint32_t>(n * kBytesPerFrame));
        // Zero bytes means the song has ended; a short nonzero return still counts all n frames as
        // done.
        if (bytes == 0) return;
        // bytes / 2 is the number of int16 samples returned, two per frame.
        pcm.insert(pcm.end(), buffer.begin(), buffer.begin() + bytes / 2);
        frames -= n;
    }
}

std::optional<WholeSongApi> WholeSongExports(const CSynthLibrary& library) {
    WholeSongApi api;
    api.setRepeat = library.Resolve<SetRepeatFn>("SetRepeat");
    api.sendData = library.Resolve<SendDataFn>("SendData");
    api.fixData = library.Resolve<FixDataFn>("FixData");
    api.seek = library.Resolve<SeekFn>("Seek");
    api.generate = library.Resolve<GenerateFn>("Generate");
    // Without every one of the five exports, the library cannot render a whole song.
    if (!api.setRepeat || !api.sendData || !api.fixData || !api.seek || !api.generate) return std::nullopt;
    return api;
}

}  // namespace

bool IsScoreFile(std::span<const uint8_t> bytes) {
    // Only the four magic bytes are checked; input shorter than four bytes is never a score.
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "MMMD", 4) == 0;
}

uint64_t FramesOfOnePlay(uint64_t start, uint32_t startMs, uint32_t lastEventMs) {
    // Starting at or past the last event, one chunk is enough to dispatch what remains.
    if (startMs >= lastEventMs) return kChunkFrames;
    // The chunk starting at q dispatches the event at lastEventMs once q * 1000 / 22050 >= lastEventMs.
    const uint64_t due = (uint64_t(lastEventMs) * kFrameRate + 999) / 1000;
    // This is the number of chunks needed to reach due, rounded up. For example, lastEventMs 1000
    // from start 0 gives due 22050 and 1003 chunks; adding the dispatching chunk gives 1004
    // chunks, or 22088 frames.
    const uint64_t chunks = due > start ? (due - start + kChunkFrames - 1) / kChunkFrames : 0;
    return chunks * kChunkFrames + kChunkFrames;
}

int RenderScore(std::span<const uint8_t> score, const WholeSongApi& api, const ScoreRenderOptions& options,
                std::vector<int16_t>& pcm, std::ostream& err) {
    api.sendData(nullptr, 0);
    api.sendData(score.data(), static_cast<unsigned>(score.size()));
    if (api.fixData() != 1) {
        fmt::print(err, "the score has no playable track\n");
        return 1;
    }
    // LastEventMs returns with the song rewound to 0.
    const uint32_t lastMs = LastEventMs(api);
    if (options.seekMs > lastMs) {
        fmt::print(err, "--seek {} lies past the song's last event at {} ms\n", options.seekMs, lastMs);
        return 1;
    }
    // A nonzero --seek must be accepted by Seek; without one, FixData is called a second time and
    // must again report 1.
    if (options.seekMs > 0 ? api.seek(options.seekMs) != 0 : api.fixData() != 1) {
        fmt::print(err, "the score cannot be positioned\n");
        return 1;
    }
    // Loop through the library while more plays follow; the last play ends on its own.
    uint64_t loopFrames = 0;
    // The first play starts at the seek position, the floor of seekMs * 22050 / 1000 frames, and
    // every later play starts at 0. For example, --repeat 3 --seek 500 sums one play from frame
    // 11025 and one from 0 as loop frames, and the third play from 0 is generated after repeat is
    // off.
    uint64_t start = uint64_t(options.seekMs) * kFrameRate / 1000;
    uint32_t startMs = options.seekMs;
    for (int play = 1; play < options.plays; ++play) {
        loopFrames += FramesOfOnePlay(start, startMs, lastMs);
        start = 0;
        startMs = 0;
    }
    // With --repeat 1 the loop adds nothing, loopFrames stays 0 and repeat stays off.
    api.setRepeat(options.plays > 1 ? 1 : 0);
    GenerateUpTo(api, loopFrames, pcm);
    api.setRepeat(0);
    // The last play gets its own length plus up to 30 s of tail; Generate returning 0 stops it
    // earlier.
    GenerateUpTo(api, FramesOfOnePlay(start, startMs, lastMs) + kMaxTailFrames, pcm);
    api.sendData(nullptr, 0);
    return 0;
}

void AddScoreRenderOptions(CLI::App& render, ScoreRenderOptions& options) {
    // The range caps the plays at 1000, which bounds the length loop in RenderScore.
    render.add_option("--repeat", options.plays, "Score files: how many times the song plays (through SetRepeat)")
        ->check(CLI::Range(1, 1000));
    render.add_option("--seek", options.seekMs, "Score files: start the first play this many milliseconds in");
}

std::optional<int> RunScoreRender(const std::string& input, const std::string& output,
                                  const ScoreRenderOptions& options, std::ostream& err) {
    std::ifstream in(input, std::ios::binary);
    // No result when the input cannot be opened or is not a score, so the caller does not treat it
    // as one.
    if (!in) return std::nullopt;
    const std::vector<uint8_t> score{std::istreambuf_iterator<char>(in), {}};
    if (!IsScoreFile(score)) return std::nullopt;

    // The synthesizer library is loaded only once the input is known to be a score.
    const CSynthLibrary library;
    if (!library.IsLoaded()) {
        fmt::print(err, "{}\n", kSynthMissingMessage);
        return 1;
    }
    const auto api = WholeSongExports(library);
    if (!api) {
        fmt::print(err, "{}: the synthesizer library has no whole-song exports\n", input);
        return 1;
    }
    std::vector<int16_t> pcm;
    // RenderScore has already printed its reason on err.
    if (RenderScore(score, *api, options, pcm, err) != 0) return 1;
    return WriteOutputFile(
        output, [&pcm](CFile& out) { return WriteWaveFile(out, pcm); }, err);
}

}  // namespace tonaro::cli
