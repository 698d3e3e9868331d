// tonaro2-cli render: the library binding, the WAVE it writes and real MIDI files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "SkipReason.h"
#include "audio/File.h"
#include "cli/RenderCommand.h"
#include "palm/AudioRow.h"
#include "preview/SynthBinding.h"

namespace tonaro::cli {
namespace {

namespace fs = std::filesystem;

const std::string kLibrary = std::string(TONARO_BIN_DIR) + "/libmevo22k.so";
const fs::path kSongs = "/usr/share/planetblupi/music";

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Note on at 0, off at 500 ms (480 ticks at 120 bpm), End of Track.
const std::vector<uint8_t> kHalfSecondNote = {'M',  'T',  'h',  'd',  0,    0,   0, 6,    0,    0,    0,    1,
                                              0x01, 0xE0, 'M',  'T',  'r',  'k', 0, 0,    0,    13,   0x00, 0x90,
                                              69,   100,  0x83, 0x60, 0x80, 69,  0, 0x00, 0xFF, 0x2F, 0x00, 0x00};

class RenderCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tonaro-render-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(RenderCommandTest, MissingLibraryIsReported) {
    CSynthBinding synth((dir / "libmevo22k.so").string());
    EXPECT_EQ(synth.IsLoaded(), 0);
    std::ostringstream err;
    EXPECT_EQ(RunRender({"song.mid", (dir / "out.wav").string(), {}}, synth, err), 1);
    EXPECT_EQ(err.str(), "libmevo22k.so is not found.\n");
    EXPECT_FALSE(fs::exists(dir / "out.wav"));
}

TEST_F(RenderCommandTest, ProgramWithoutLibraryBesideItExitsWithTheMessage) {
    // A copy of the program in a folder of its own finds no library next to itself.
    fs::copy_file(fs::path(TONARO_BIN_DIR) / "tonaro2-cli", dir / "tonaro2-cli");
    const std::string command = "'" + (dir / "tonaro2-cli").string() + "' render '" + (dir / "x.mid").string() +
                                "' -o '" + (dir / "x.wav").string() + "' 2>'" + (dir / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    std::ifstream err(dir / "err.txt");
    std::string line;
    std::getline(err, line);
    EXPECT_EQ(line, "libmevo22k.so is not found.");
}

// A score of the synthesizer's own format: one track, one note held 500 ms (1 ms units).
const std::vector<uint8_t> kHalfSecondScore = {'M', 'M',  'M',  'D',  0, 0, 0, 30,  // the score and its size
                                               'M', 'T',  'R',  1,    0, 0, 0, 22,  // track 1
                                               0,   0,    0,    0,    0, 0,         // times in 1 ms units
                                               'M', 't',  's',  'q',  0, 0, 0, 8,   // its sequence:
                                               0,   0x25, 0x82, 0x74,               // at 0, a note held 500 ms
                                               0,   0,    0,    0};                 // end

// Installed, the program sits in bin/ and the library in the package's own folder: both MIDI
// songs and scores render with that library.
TEST_F(RenderCommandTest, AnInstalledProgramRendersSongsAndScoresWithTheInstalledLibrary) {
    const fs::path programs = dir / "usr/bin";
    const fs::path library = dir / "usr" / TONARO_INSTALL_SYNTHDIR / "libmevo22k.so";
    fs::create_directories(programs);
    fs::create_directories(library.parent_path());
    fs::copy_file(fs::path(TONARO_BIN_DIR) / "tonaro2-cli", programs / "tonaro2-cli");
    fs::copy_file(kLibrary, library);
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> inputs{{"song.mid", kHalfSecondNote},
                                                                           {"song.mmd", kHalfSecondScore}};
    for (const auto& [name, bytes] : inputs) {
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        const fs::path out = dir / (name + ".wav");
        const std::string command = "'" + (programs / "tonaro2-cli").string() + "' render '" + (dir / name).string() +
                                    "' -o '" + out.string() + "' 2>'" + (dir / "err.txt").string() + "'";
        const int status = std::system(command.c_str());
        const std::vector<uint8_t> err = ReadBytes(dir / "err.txt");
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << name << ": " << std::string(err.begin(), err.end());
        // At least the half second of the note, 4 bytes a frame.
        EXPECT_GT(ReadBytes(out).size(), 22050u * 2) << name;
    }
}

// Every way the command can fail says why in one line, exits with 1 and leaves no file behind.
TEST_F(RenderCommandTest, FailuresSayWhyInOneLineAndLeaveNothingBehind) {
    const fs::path work = dir / "work";
    fs::create_directories(work / "folder");
    const std::string song = (work / "song.mid").string(), text = (work / "notes.txt").string();
    std::ofstream(song, std::ios::binary)
        .write(reinterpret_cast<const char*>(kHalfSecondNote.data()), std::streamsize(kHalfSecondNote.size()));
    std::ofstream(text) << "not a song";
    std::ofstream(work / "plain") << "x";
    const std::string sound = (work / "tone.flac").string();
    ASSERT_EQ(std::system(("sox -n -r 48000 -c 2 " + sound + " synth 2 sine 1000").c_str()), 0);
    const std::string out = (work / "out.wav").string(), absent = (work / "absent.mid").string();
    const std::string underFile = (work / "plain" / "out.wav").string(), folder = (work / "folder").string();
    struct Case {
        std::string limit;
        std::string input;
        std::string output;
        std::string message;
    };
    const Case cases[] = {
        {"", absent, out, absent + ": cannot be opened"},
        {"", text, out, text + ": This file format is not supported."},
        {"", song, underFile, underFile + ": cannot be written"},
        {"", song + " --start 1", out, song + ": --rate and --start apply to sound files only"},
        {"", sound + " --volume 3", out, sound + ": --volume applies to MIDI files only"},
        {"", sound + " --start 2", out, sound + ": --start 2 is not inside the sound"},
        {"", sound + " --rate 16000", out,
         sound + ": the rate must be 44100, 22050, 11025 or 8000 Hz and the volume -12..+12 dB for a WAVE entry"},
        {"", song, folder, folder + ": cannot be written"},
        // The file size limit refuses the bytes past 8 KB (EFBIG) as a full disk would, and it
        // binds root as well: the WAVE file is created and part-written, then must go.
        {"trap '' XFSZ; ulimit -f 16; ", song, out, out + ": cannot be written"},
    };
    const std::set<fs::path> before(fs::recursive_directory_iterator(work), {});
    const std::string errFile = (dir / "err.txt").string();
    for (const Case& c : cases) {
        const std::string command = c.limit + std::string(TONARO_BIN_DIR) + "/tonaro2-cli render " + c.input + " -o " +
                                    c.output + " 2>" + errFile;
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.message;
        const std::vector<uint8_t> err = ReadBytes(errFile);
        EXPECT_EQ(std::string(err.begin(), err.end()), c.message + "\n");
        EXPECT_EQ(std::set<fs::path>(fs::recursive_directory_iterator(work), {}), before) << c.message;
    }
}

// A sound file renders as its entry will be installed: 16-bit PCM at the entry's rate and
// channels, the tone at its pitch.
TEST_F(RenderCommandTest, SoundFilesRenderAsTheirEntryWillBeInstalled) {
    const std::string sound = (dir / "tone.flac").string(), out = (dir / "out.wav").string();
    ASSERT_EQ(std::system(("sox -n -r 48000 -c 2 " + sound + " synth 3 sine 1000 vol 0.5").c_str()), 0);
    for (const auto& [options, rate] : {std::pair{"", 44100u}, {"--rate 11025 --start 1.5", 11025u}}) {
        SCOPED_TRACE(options);
        const std::string command =
            std::string(TONARO_BIN_DIR) + "/tonaro2-cli render " + sound + " -o " + out + " " + options;
        ASSERT_EQ(std::system(command.c_str()), 0);
        const std::vector<uint8_t> wave = ReadBytes(out);
        ASSERT_GT(wave.size(), 44u + 4 * rate / 2);
        EXPECT_EQ(Le16(wave, 20), 1);
        EXPECT_EQ(Le16(wave, 22), 2);
        EXPECT_EQ(Le32(wave, 24), rate);
        EXPECT_EQ(Le16(wave, 34), 16);
        EXPECT_EQ(Le32(wave, 40), wave.size() - 44);
        size_t crossings = 0, first = 0, last = 0;
        for (size_t frame = 1; 44 + 4 * frame < wave.size(); ++frame) {
            const auto left = [&](size_t f) { return int16_t(Le16(wave, 44 + 4 * f)); };
            if (left(frame - 1) >= 0 || left(frame) < 0) continue;
            if (!crossings++) first = frame;
            last = frame;
        }
        EXPECT_NEAR(double(crossings - 1) * rate / double(last - first), 1000, 10);
    }
}

TEST(RenderPayload, WaveFileHeaderDescribes22050HzStereo16Bit) {
    std::vector<int16_t> pcm = {1, -1, 300, -300};
    CMemoryFile file;
    ASSERT_TRUE(WriteWaveFile(file, pcm));
    const std::vector<uint8_t>& wave = file.Bytes();
    ASSERT_EQ(wave.size(), 44u + 8);
    EXPECT_EQ(std::string(wave.begin(), wave.begin() + 4), "RIFF");
    EXPECT_EQ(Le32(wave, 4), 44u - 8 + 8);
    EXPECT_EQ(Le16(wave, 20), 1);
    EXPECT_EQ(Le16(wave, 22), 2);
    EXPECT_EQ(Le32(wave, 24), 22050u);
    EXPECT_EQ(Le32(wave, 28), 88200u);
    EXPECT_EQ(Le16(wave, 32), 4);
    EXPECT_EQ(Le16(wave, 34), 16);
    EXPECT_EQ(Le32(wave, 40), 8u);
    EXPECT_EQ(Le16(wave, 46), 0xFFFF);  // -1, little-endian
    const std::vector<uint8_t> samples = {0x01, 0x00, 0xFF, 0xFF, 0x2C, 0x01, 0xD4, 0xFE};
    EXPECT_EQ(std::vector<uint8_t>(wave.begin() + 44, wave.end()), samples);
}

TEST(RenderPayload, ANoteSoundsAndTheSongEndsAtEndOfTrack) {
    CSynthBinding synth(kLibrary);
    ASSERT_TRUE(synth.HasRealtimeExports());
    std::vector<int16_t> pcm;
    ASSERT_TRUE(RenderSmfPayload(kHalfSecondNote.data(), uint32_t(kHalfSecondNote.size()), synth, pcm, 22050 * 10));
    // The end is found in the buffer that holds 500 ms: 22 buffers of 512 frames.
    EXPECT_EQ(pcm.size(), 22u * 512 * 2);
    int peak = 0;
    for (size_t i = 0; i < 11025 * 2; ++i) peak = std::max(peak, std::abs(int(pcm[i])));
    EXPECT_GT(peak, 500);
}

TEST_F(RenderCommandTest, EverySongOfThePackageRendersToItsPlayTime) {
    if (!fs::is_directory(kSongs)) TONARO_SKIP_MISSING("planetblupi-music-midi");
    CSynthBinding synth(kLibrary);
    ASSERT_EQ(synth.IsLoaded(), 1);
    for (const auto& entry : fs::directory_iterator(kSongs)) {
        const fs::path out = dir / (entry.path().stem().string() + ".wav");
        std::ostringstream err;
        ASSERT_EQ(RunRender({entry.path().string(), out.string(), 100}, synth, err), 0) << entry.path() << err.str();

        CAudioRow row;
        auto file = CDiskFile::Open(entry.path().string(), CDiskFile::Mode::Read);
        ASSERT_EQ(row.LoadSmf(*file, entry.path().string()), 0);
        const std::vector<uint8_t> wave = ReadBytes(out);
        ASSERT_GE(wave.size(), 44u);
        const uint64_t frames = Le32(wave, 40) / 4;
        const uint64_t ms = frames * 1000 / 22050;
        // The song plays to its last event and ends within the device buffer that holds it
        // (512 frames, 23 ms) plus one chunk.
        EXPECT_GE(ms + 1, row.PlayTime()) << entry.path();
        EXPECT_LE(ms, row.PlayTime() + 25) << entry.path();
        int peak = 0;
        for (size_t i = 44; i + 1 < wave.size(); i += 2) peak = std::max(peak, std::abs(int(int16_t(Le16(wave, i)))));
        EXPECT_GT(peak, 1000) << entry.path();
    }
}

}  // namespace
}  // namespace tonaro::cli
