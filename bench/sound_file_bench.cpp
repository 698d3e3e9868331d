// Prints the time to load a 3-minute 48 kHz stereo MP3 as an entry of the list (decoded, mixed,
// resampled to 44100 Hz and the part that fits encoded to IMA ADPCM) beside the time of
// `ffmpeg -i in.mp3 -ar 44100 out.wav` on the same file in the same run, best of three each, and
// their ratio; the decoding alone (ReadSoundFile) is shown as well. Needs ffmpeg.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "audio/File.h"
#include "audio/SoundFileReader.h"
#include "palm/EntryLoader.h"

namespace fs = std::filesystem;
using namespace tonaro;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 3;

bool Run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

double BestOf(const std::function<bool()>& work) {
    double best = 1e30;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = Clock::now();
        if (!work()) return -1;
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

}  // namespace

int main() {
    char pattern[] = "/tmp/sound_file_bench_XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const fs::path dir = pattern;
    const std::string mp3 = (dir / "in.mp3").string(), wav = (dir / "out.wav").string();
    // Music-like: a chord that moves, with noise, different on each side.
    const std::string left = "0.2*sin(2*PI*(220+20*floor(t/4))*t)+0.15*sin(2*PI*330*t)+0.05*(random(0)-0.5)";
    const std::string right = "0.2*sin(2*PI*(277+15*floor(t/3))*t)+0.15*sin(2*PI*440*t)+0.05*(random(1)-0.5)";
    if (!Run("ffmpeg -nostdin -y -f lavfi -i 'aevalsrc=" + left + "|" + right +
             ":s=48000:d=180' -c:a libmp3lame -b:a 192k " + mp3)) {
        std::fprintf(stderr, "ffmpeg could not make the MP3\n");
        return 1;
    }
    const double ours = BestOf([&] { return LoadEntry(mp3).status == EntryLoadStatus::kLoaded; });
    const double decode = BestOf([&] {
        auto file = CDiskFile::Open(mp3, CDiskFile::Mode::Read);
        DecodedSound sound;
        return file && ReadSoundFile(*file, sound).Ok();
    });
    const double peer = BestOf([&] { return Run("ffmpeg -nostdin -y -v error -i " + mp3 + " -ar 44100 " + wav); });
    fs::remove_all(dir);
    if (ours < 0 || decode < 0 || peer < 0) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    std::printf("3-minute 48 kHz stereo MP3, best of %d\n", kRuns);
    std::printf("  entry load (decode, resample, encode): %7.3f s\n", ours);
    std::printf("  decode and resample only:              %7.3f s\n", decode);
    std::printf("  ffmpeg -i in.mp3 -ar 44100 out.wav:    %7.3f s\n", peer);
    std::printf("  ratio entry load / ffmpeg:             %7.2f\n", ours / peer);
    return 0;
}
