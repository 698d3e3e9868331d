// A host of the synthesizer library, built from this one source for Linux and for Windows. It loads
// the library by name as the program does and drives its exports; the Windows tests run it under
// wine and compare its PCM with what the Linux build renders through libmevo22k.so.
//
//   mevo22k-host load                         export table, binding, unloading and loading again
//   mevo22k-host realtime SONG.MID CHECK...   a format-0 song, sent as the preview sends it
//   mevo22k-host notes CHECK...               a few notes on voices that the voice files replace
//   mevo22k-host score CHECK...               a score in whole-song mode from a seek, looped once
//   mevo22k-host voice-files DIR              writes the voice files that `notes` plays
//
// CHECK is --write FILE (raw 16-bit little-endian stereo PCM), --same-as FILE or --differs-from
// FILE. The exit status is 0 when every step and every check passed.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "HostLibrary.h"
#include "ScoreWriter.h"
#include "VoiceFileWriter.h"
#include "preview/MidiSequencer.h"
#include "synth/Mevo22kApi.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Pcm = std::vector<std::int16_t>;

constexpr std::array<std::string_view, 11> kExportNames{"FixData",   "Generate", "RtDelWave", "RtGenerate",
                                                        "RtRegWave", "RtStart",  "RtStop",    "RtWriteMessage",
                                                        "Seek",      "SendData", "SetRepeat"};
constexpr std::uint32_t kFrameRate = 22050;
constexpr std::uint32_t kBufferBytes = 2048;  // the preview's device buffers
constexpr std::uint64_t kMaxFrames = 600ull * kFrameRate;

struct Exports {
    RtGenerateFn rtGenerate = nullptr;
    RtWriteMessageFn rtWriteMessage = nullptr;
    RtStartFn rtStart = nullptr;
    RtStopFn rtStop = nullptr;
    RtRegWaveFn rtRegWave = nullptr;
    RtDelWaveFn rtDelWave = nullptr;
    SetRepeatFn setRepeat = nullptr;
    SendDataFn sendData = nullptr;
    FixDataFn fixData = nullptr;
    SeekFn seek = nullptr;
    GenerateFn generate = nullptr;
};

template <typename Fn>
bool resolve(const HostLibrary& library, const char* name, Fn& fn) {
    fn = reinterpret_cast<Fn>(library.symbol(name));
    return fn != nullptr;
}

std::optional<Exports> bindExports(const HostLibrary& library) {
    Exports e;
    const bool all = resolve(library, "RtGenerate", e.rtGenerate) &&
                     resolve(library, "RtWriteMessage", e.rtWriteMessage) && resolve(library, "RtStart", e.rtStart) &&
                     resolve(library, "RtStop", e.rtStop) && resolve(library, "RtRegWave", e.rtRegWave) &&
                     resolve(library, "RtDelWave", e.rtDelWave) && resolve(library, "SetRepeat", e.setRepeat) &&
                     resolve(library, "SendData", e.sendData) && resolve(library, "FixData", e.fixData) &&
                     resolve(library, "Seek", e.seek) && resolve(library, "Generate", e.generate);
    if (!all) return std::nullopt;
    return e;
}

struct LoadedLibrary {
    HostLibrary library;
    Exports api;
};

std::optional<LoadedLibrary> loadLibrary() {
    std::string error;
    auto library = HostLibrary::load(error);
    if (!library) {
        std::cerr << HostLibrary::fileName() << ": " << error << "\n";
        return std::nullopt;
    }
    const auto api = bindExports(*library);
    if (!api) {
        std::cerr << HostLibrary::fileName() << ": not every one of the eleven exports resolves\n";
        return std::nullopt;
    }
    return LoadedLibrary{std::move(*library), *api};
}

// The id RtRegWave gives a sample under id 0: 63 on an engine that holds no sample yet.
unsigned registerAutomaticWave(const Exports& api) {
    const unsigned char adpcm[] = {0x00, 0x11};
    return api.rtRegWave(0, adpcm, sizeof adpcm, 8000);
}

// The export table holds exactly the eleven names, four 32-bit arguments reach RtRegWave intact,
// and the engine lives exactly as long as the library is loaded.
int checkLoading() {
    auto loaded = loadLibrary();
    if (!loaded) return 1;
    if (auto names = loaded->library.exportedNames()) {
        std::sort(names->begin(), names->end());
        if (!std::equal(names->begin(), names->end(), kExportNames.begin(), kExportNames.end())) {
            std::cerr << "the export table holds:";
            for (const auto& name : *names) std::cerr << " " << name;
            std::cerr << "\n";
            return 1;
        }
        std::cout << "the export table holds exactly the eleven names\n";
    }
    if (registerAutomaticWave(loaded->api) != 63) {
        std::cerr << "RtRegWave(0, ...) did not give id 63 on a new engine\n";
        return 1;
    }
    loaded.reset();
    loaded = loadLibrary();
    if (!loaded) return 1;
    if (registerAutomaticWave(loaded->api) != 63) {
        std::cerr << "the wave registered before unloading is still there: the engine outlived its library\n";
        return 1;
    }
    std::cout << "loaded, unloaded and loaded again with a new engine\n";
    return 0;
}

class LibraryPort final : public tonaro::CSynthPort {
public:
    explicit LibraryPort(const Exports& api) : api_(api) {}
    int WriteMessage(const uint8_t* message, uint32_t length) override { return api_.rtWriteMessage(message, length); }
    uint32_t Render(void* buffer, uint32_t frames) override {
        return static_cast<uint32_t>(api_.rtGenerate(buffer, frames));
    }

private:
    const Exports& api_;
};

// Plays `smf` as the preview does: the sequencer fills device buffers, sending each event at the
// chunk of 22 frames where it falls due.
std::optional<Pcm> playInRealTime(const Exports& api, const Bytes& smf) {
    LibraryPort port(api);
    tonaro::CMidiSequencer sequencer(port);
    if (!sequencer.Start(smf.data(), static_cast<std::uint32_t>(smf.size()))) {
        std::cerr << "the song's header cannot be played\n";
        return std::nullopt;
    }
    api.rtStart();
    Pcm pcm;
    std::array<std::int16_t, kBufferBytes / 2> buffer{};
    while (sequencer.FramesRendered() < kMaxFrames) {
        const std::uint32_t bytes = sequencer.Fill(buffer.data(), kBufferBytes);
        if (bytes == 0) break;
        pcm.insert(pcm.end(), buffer.begin(), buffer.begin() + bytes / 2);
    }
    api.rtStop();
    return pcm;
}

// Three half-second steps at 480 ticks a quarter note: a note of program 0 with an FM drum (key 36),
// then a wave drum (key 12), then the releases.
Bytes voiceProbeSong() {
    const std::vector<Bytes> events{
        {0x00, 0xC0, 0},              // program 0 on channel 1
        {0x00, 0x90, 60, 100},        // a note
        {0x00, 0x99, 36, 100},        // an FM drum on the drum channel
        {0x83, 0x60, 0x99, 12, 100},  // a wave drum, 480 ticks later
        {0x83, 0x60, 0x80, 60, 0},    // the releases
        {0x00, 0x89, 36, 0},
        {0x00, 0x89, 12, 0},
        {0x83, 0x60, 0xFF, 0x2F, 0x00},  // End of Track
    };
    Bytes track;
    for (const Bytes& event : events) track.insert(track.end(), event.begin(), event.end());
    const auto size = static_cast<std::uint32_t>(track.size());
    Bytes smf{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
    for (int shift = 24; shift >= 0; shift -= 8) smf.push_back(static_cast<std::uint8_t>(size >> shift));
    smf.insert(smf.end(), track.begin(), track.end());
    return smf;
}

// Every melodic voice and every FM drum voice of the file is one bright two-operator voice, and the
// wave bank puts a noise burst on drum key 12: the probe song sounds different with each file.
voicetest::Bytes probeVoiceFile() {
    using namespace voicetest;
    Bytes voice(kFileVoiceBytes, 0);
    const Bytes head{
        0x28, 0x01,                    // feedback 5, algorithm 0; octave as written
        0x30, 0x64, 0xF3, 0x50, 0x00,  // operator 1, the modulator: multiple 3
        0x10, 0x74, 0xF2, 0x00, 0x00,  // operator 2, the carrier: multiple 1
    };
    std::copy(head.begin(), head.end(), voice.begin());
    voice[22] = 60;  // an FM drum's pitch key
    Bytes image = voiceFile();
    const auto put = [&](std::size_t at) { std::copy(voice.begin(), voice.end(), image.begin() + at); };
    for (std::size_t v = 0; v < 10 * 128; ++v) put(kMelodicAt + v * kFileVoiceBytes);
    for (std::size_t bank = 0; bank < 10; ++bank) {
        for (std::size_t v = 0; v < 78; ++v) put(kDrumAt + bank * kDrumBankBytes + v * kFileVoiceBytes);
    }
    return image;
}

voicetest::Bytes probeWaveBank() {
    using namespace voicetest;
    const Bytes noise = noiseAdpcm(4000, 12345);
    return waveBank({{'n', 'z', 0, 12, 4, 0, 11025}},
                    waveChunk('n', 'z', noise, static_cast<std::uint32_t>(noise.size())));
}

// Three tracks of notes every 200 ms and a drum track of wave hits, 2.4 s, in units of 10 ms.
Bytes probeScore() {
    using namespace scoretest;
    std::vector<Bytes> chunks;
    for (std::uint8_t track = 1; track <= 3; ++track) {
        Sequence notes;
        for (unsigned i = 0; i < 12; ++i) {
            notes.note(i == 0 ? 0 : 20, noteByte(0, (track + i) % 3 + 1, (i * 5 + track * 4) % 12), 15);
        }
        chunks.push_back(scoreTrack(track, notes.end(), {}, {0x10, 0x10}));
    }
    Sequence drums;
    drums.extended(0, 0x37, 60);
    for (unsigned i = 0; i < 8; ++i) drums.wave(i == 0 ? 0 : 30, 1, 10);
    chunks.push_back(audioTrack(drums.end(), {{1, voicetest::noiseAdpcm(1000, 7)}}, {0x10, 0x10}, 0x11));
    return score(chunks);
}

// Generates in device-buffer calls; true once Generate returned 0 (the song ended).
bool generate(const Exports& api, std::uint64_t maxFrames, Pcm& pcm) {
    std::array<std::int16_t, kBufferBytes / 2> buffer{};
    for (std::uint64_t frames = 0; frames < maxFrames; frames += kBufferBytes / 4) {
        const unsigned bytes = api.generate(buffer.data(), kBufferBytes);
        if (bytes == 0) return true;
        pcm.insert(pcm.end(), buffer.begin(), buffer.begin() + bytes / 2);
    }
    return false;
}

// The score arrives in two pieces, starts 700 ms in, plays through its end into a second play with
// SetRepeat(1), then ends on its own after SetRepeat(0).
std::optional<Pcm> playWholeSong(const Exports& api, const Bytes& score) {
    const auto size = static_cast<unsigned>(score.size());
    api.sendData(nullptr, 0);
    api.sendData(score.data(), size / 2);
    api.sendData(score.data() + size / 2, size - size / 2);
    if (api.fixData() != 1 || api.seek(700) != 0) {
        std::cerr << "the score was not prepared and positioned\n";
        return std::nullopt;
    }
    Pcm pcm;
    api.setRepeat(1);
    generate(api, 3 * kFrameRate, pcm);
    api.setRepeat(0);
    const bool ended = generate(api, 60 * kFrameRate, pcm);
    api.sendData(nullptr, 0);
    if (!ended) {
        std::cerr << "the score did not end after SetRepeat(0)\n";
        return std::nullopt;
    }
    return pcm;
}

std::optional<Bytes> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

bool writeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Both hosts run on little-endian processors, so the samples in memory are the file's bytes.
std::span<const std::uint8_t> pcmBytes(const Pcm& pcm) {
    return {reinterpret_cast<const std::uint8_t*>(pcm.data()), pcm.size() * sizeof(std::int16_t)};
}

// Runs the checks (option and file pairs) on `pcm`; false at the first that fails.
bool runChecks(const Pcm& pcm, std::span<char* const> checks) {
    const auto bytes = pcmBytes(pcm);
    std::cout << pcm.size() / 2 << " frames\n";
    for (std::size_t i = 0; i < checks.size(); i += 2) {
        const std::string_view option = checks[i];
        const std::filesystem::path file = checks[i + 1];
        if (option == "--write") {
            if (!writeFile(file, bytes)) {
                std::cerr << file.string() << ": cannot be written\n";
                return false;
            }
            continue;
        }
        const auto expected = readFile(file);
        if (!expected) {
            std::cerr << file.string() << ": cannot be read\n";
            return false;
        }
        const auto differ = std::mismatch(bytes.begin(), bytes.end(), expected->begin(), expected->end());
        const bool same = differ.first == bytes.end() && differ.second == expected->end();
        if (option == "--same-as" && !same) {
            std::cerr << "differs from " << file.string() << " at byte " << (differ.first - bytes.begin()) << " ("
                      << bytes.size() << " bytes here, " << expected->size() << " there)\n";
            return false;
        }
        if (option == "--differs-from" && same) {
            std::cerr << "the same as " << file.string() << "\n";
            return false;
        }
        std::cout << std::string(option.substr(2)) << " " << file.string() << "\n";
    }
    return true;
}

bool validChecks(std::span<char* const> checks) {
    if (checks.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < checks.size(); i += 2) {
        const std::string_view option = checks[i];
        if (option != "--write" && option != "--same-as" && option != "--differs-from") return false;
    }
    return true;
}

bool writeVoiceFiles(const std::filesystem::path& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    return writeFile(dir / "tzvoice.vxb", probeVoiceFile()) && writeFile(dir / "tzvoice.adp", probeWaveBank());
}

int usage() {
    std::cerr << "usage: mevo22k-host load | realtime SONG.MID CHECK... | notes CHECK... | score CHECK... |"
                 " voice-files DIR\n"
                 "CHECK: --write FILE | --same-as FILE | --differs-from FILE\n";
    return 2;
}

// Loads the library, plays through it and checks what it rendered.
int render(std::span<char* const> checks, const std::function<std::optional<Pcm>(const Exports&)>& play) {
    if (!validChecks(checks)) return usage();
    const auto loaded = loadLibrary();
    if (!loaded) return 1;
    const std::optional<Pcm> pcm = play(loaded->api);
    return pcm && runChecks(*pcm, checks) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::span<char* const> args(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
    const std::string_view command = args.empty() ? "" : args[0];
    if (command == "load" && args.size() == 1) return checkLoading();
    if (command == "voice-files" && args.size() == 2) return writeVoiceFiles(args[1]) ? 0 : 1;
    if (command == "notes") {
        return render(args.subspan(1), [](const Exports& api) { return playInRealTime(api, voiceProbeSong()); });
    }
    if (command == "score") {
        return render(args.subspan(1), [](const Exports& api) { return playWholeSong(api, probeScore()); });
    }
    if (command == "realtime" && args.size() >= 2) {
        return render(args.subspan(2), [&](const Exports& api) -> std::optional<Pcm> {
            const auto song = readFile(args[1]);
            if (!song) {
                std::cerr << args[1] << ": cannot be read\n";
                return std::nullopt;
            }
            return playInRealTime(api, *song);
        });
    }
    return usage();
}
