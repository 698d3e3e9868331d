/*
 * Tests the convert command in two ways: through the built tonaro2-cli executable, run by the
 * shell with std::system or popen, and in-process through cli::RunConvert. Each test runs in a
 * fresh temporary folder from CliTestFolder. The tests check exit statuses, report lines on
 * stdout, messages on stderr, database file names and the payload bytes from offset 124, which is
 * the end of the two headers. DialogPayload rebuilds what the dialogs would commit so that the
 * executable's output can be compared with it. DatabaseToneHz decodes a database's ADPCM to
 * measure a tone's frequency.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CliTestFolder.h"
#include "audio/ImaAdpcm.h"
#include "audio/ImaAdpcmDecoder.h"
#include "audio/LegacyCodePage.h"
#include "audio/ProgressState.h"
#include "audio/SmfItem.h"
#include "audio/WaveItem.h"
#include "audio/WaveTestFiles.h"
#include "cli/ConvertCommand.h"
#include "palm/AudioRow.h"
#include "palm/EntryAdjustment.h"
#include "palm/SoundDatabaseReader.h"
#include "palm/WaveAdjustment.h"

namespace tonaro {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Format 1, division 96: a tempo track and a track with one note of 384 ticks (2 s).
const Bytes kTune = {'M',  'T',  'h',  'd',  0,    0,    0,    6,    0,    1,    0,    2,    0,    96,
                     'M',  'T',  'r',  'k',  0,    0,    0,    11,   0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1,
                     0x20, 0x00, 0xFF, 0x2F, 0x00, 'M',  'T',  'r',  'k',  0,    0,    0,    13,   0x00,
                     0x90, 0x3C, 0x40, 0x83, 0x00, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};
// Its payload: the merged track with a Master Volume of 127 before the note.
const Bytes kTunePayload = {'M',  'T',  'h',  'd',  0,    0,    0,    6,    0,    0,    0,    1,    0,
                            96,   'M',  'T',  'r',  'k',  0,    0,    0,    30,   0x00, 0xFF, 0x51, 0x03,
                            0x07, 0xA1, 0x20, 0x00, 0xF0, 0x07, 0x7F, 0x7F, 0x04, 0x01, 0x00, 0x7F, 0xF7,
                            0x00, 0x90, 0x3C, 0x40, 0x83, 0x00, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};
// Format 0 that sets its own Master Volume of 100 before its note.
const Bytes kOwnVolume = {'M',  'T',  'h',  'd',  0,    0,    0,    6,    0,    0,    0,    1,    0,    96,   'M',
                          'T',  'r',  'k',  0,    0,    0,    23,   0x00, 0xF0, 0x07, 0x7F, 0x7F, 0x04, 0x01, 0x00,
                          0x64, 0xF7, 0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00, 0x00};

// The prefix names this test's temporary folder, followed by the process id.
class ConvertCommandTest : public test::CliTestFolder {
protected:
    ConvertCommandTest() : CliTestFolder("tonaro-convert-") {}
};

// One loadable and one unloadable input: the good one is still written and reported, and the run
// as a whole exits with 1.
TEST_F(ConvertCommandTest, ExecutableWritesWhatLoadsAndReportsTheRest) {
    const std::string tune = Write("tune.mid", kTune);
    const std::string junk = Write("junk.mid", Bytes{'h', 'e', 'l', 'l', 'o'});
    // The shell redirects stdout and stderr into files inside the test folder so that both can be
    // read back afterwards.
    const std::string command = std::string(TONARO_BIN_DIR) + "/tonaro2-cli convert " + tune + " " + junk + " -o " +
                                (dir / "out").string() + " >" + (dir / "stdout").string() + " 2>" +
                                (dir / "stderr").string();
    // std::system returns a wait status, so WIFEXITED must hold before WEXITSTATUS is read.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const Bytes out = Read(dir / "stdout"), err = Read(dir / "stderr");
    // 86 bytes of database header and record entry, 38 of record header, 52 of payload.
    EXPECT_EQ(std::string(out.begin(), out.end()), "tune.PDB  SMF  00:02  176 bytes\n");
    // Each error line is the input path, a colon and the message.
    EXPECT_EQ(std::string(err.begin(), err.end()), junk + ": This file format is not supported.\n");
    const Bytes database = Read(dir / "out" / "tune.PDB");
    ASSERT_EQ(database.size(), 176u);
    // The payload starts at 86 + 38 = 124 and must be the merged track with the inserted Master
    // Volume.
    EXPECT_EQ(Bytes(database.begin() + 124, database.end()), kTunePayload);
}

// The command's output, standard error dropped; its exit status in `status`. `environment`
// prefixes the command ("env LANG=... ").
std::string RunCli(const std::string& environment, const std::string& arguments, int& status) {
    // The environment string ends in a space and goes straight before the executable's path.
    const std::string command = environment + TONARO_BIN_DIR + "/tonaro2-cli " + arguments + " 2>/dev/null";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    // If popen fails, `status` keeps whatever the caller put in it, so callers set it before the
    // call.
    if (!pipe) return output;
    char buffer[4096];
    while (const size_t read = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, read);
    status = pclose(pipe);
    // A process killed by a signal gives -1, which no real exit status (0 to 255) can equal.
    status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

// A katakana name through the executables: stored in the chosen code page (the locale's by
// default), and shown back by info decoded from the code page it guesses or is told.
TEST_F(ConvertCommandTest, NamesAreStoredInTheChosenCodePageAndInfoDecodesThem) {
    // The same UTF-8 name serves as the source file's name and as the expected record name.
    const std::string alarm = "\u30a2\u30e9\u30fc\u30e0";
    const std::string song = Write(alarm + ".mid", kTune);
    // LC_ALL and LC_CTYPE are unset so that LANG alone decides the locale.
    const std::string western = "env -u LC_ALL -u LC_CTYPE LANG=C.UTF-8 ";
    const std::string japanese = "env -u LC_ALL -u LC_CTYPE LANG=ja_JP.UTF-8 ";
    // Each case gives the locale for convert, its options, the expected database file name, the
    // expected name bytes at offset 92, the options for info, and the text expected after "record
    // name".
    const struct {
        std::string locale;
        std::string options;
        std::string database;
        std::string nameBytes;
        std::string infoOptions;
        std::string shown;
    } kCases[] = {
        {western, "--codepage japanese", alarm + ".PDB", "\x83\x41\x83\x89\x81\x5b\x83\x80", "",
         alarm + "\n  name code page    japanese (guessed)"},
        {japanese, "", alarm + ".PDB", "\x83\x41\x83\x89\x81\x5b\x83\x80", "--codepage Japanese",
         alarm + "\n  name code page    japanese\n"},
        {japanese, "--codepage western", "____.PDB", "????", "", "????\n  name code page    western (guessed)"},
    };
    for (const auto& c : kCases) {
        const fs::path out = dir / "out";
        // Clearing the output first means a database left by an earlier case cannot satisfy this
        // case's Read.
        fs::remove_all(out);
        int status = -1;
        // The source path is single-quoted for the shell.
        RunCli(c.locale, "convert '" + song + "' -o " + out.string() + " " + c.options, status);
        ASSERT_EQ(status, 0) << c.options;
        const Bytes database = Read(out / c.database);
        // This keeps the name slice and the terminator check below inside the file.
        ASSERT_GE(database.size(), 92 + c.nameBytes.size()) << c.database;
        EXPECT_EQ(std::string(database.begin() + 92, database.begin() + 92 + long(c.nameBytes.size())), c.nameBytes);
        // The stored name ends with a zero byte right after its bytes.
        EXPECT_EQ(database[92 + c.nameBytes.size()], 0);
        // Info always runs in the western locale, so only its guess or the --codepage option
        // decides how the name is decoded. The capitalised "Japanese" must be accepted, and the
        // result is then not marked as guessed.
        const std::string info = RunCli(western, "info " + (out / c.database).string() + " " + c.infoOptions, status);
        EXPECT_EQ(status, 0);
        EXPECT_NE(info.find("record name       " + c.shown), std::string::npos) << info;
    }
    int status = 0;
    // An unknown code page name must end the run with a nonzero status.
    RunCli(western, "convert '" + song + "' -o " + (dir / "out").string() + " --codepage klingon", status);
    EXPECT_NE(status, 0);
}

// Two files of one name become the entries Song and Song-001, as the window's list names them, and
// each database is named after its entry.
TEST_F(ConvertCommandTest, FilesOfOneNameInTwoFoldersGetTheListsNames) {
    fs::create_directories(dir / "a");
    fs::create_directories(dir / "b");
    cli::ConvertOptions options;
    // The two sources share a base name but sit in different folders.
    options.files = {Write("a/Song.mid", kTune), Write("b/Song.mid", kTune)};
    options.outputDir = (dir / "out").string();
    std::ostringstream out, err;
    // The error stream is printed only when the expectation fails.
    EXPECT_EQ(cli::RunConvert(options, out, err), 0) << err.str();
    EXPECT_EQ(out.str(),
              "Song.PDB  SMF  00:02  176 bytes\n"
              "Song-001.PDB  SMF  00:02  176 bytes\n");
    // The second file's -001 suffix shows up both in its database file name and in its record's
    // name.
    const std::pair<const char*, const char*> kEntries[] = {{"Song.PDB", "Song"}, {"Song-001.PDB", "Song-001"}};
    for (const auto& [database, entry] : kEntries) {
        SoundDatabase read;
        // The read succeeds only if the written file parses as a sound database.
        ASSERT_TRUE(ReadSoundDatabase(Read(dir / "out" / database), read).Ok()) << database;
        ASSERT_EQ(read.records.size(), 1u);
        EXPECT_EQ(read.records[0].name, entry);
    }
}

// What a dialog commits for the same settings: the payload of a working copy after RebuildWave
// (WAVE) or SetMasterVolume (MIDI).
Bytes DialogPayload(const std::string& path, uint32_t rate, int volume) {
    auto file = CDiskFile::Open(path, CDiskFile::Mode::Read);
    CAudioRow row;
    CMemoryFile payload;
    // The file is tried as SMF first; any other result sends it down the WAVE path.
    if (row.LoadSmf(*file, path) == kResultOk) {
        CSmfItem working;
        // Edits go to a copy, so the row's item stays as it was loaded.
        working = *static_cast<CSmfItem*>(row.Item());
        EXPECT_EQ(SetMasterVolume(working, volume), kResultOk);
        EXPECT_EQ(working.WritePayload(payload), kResultOk);
    } else {
        EXPECT_EQ(row.LoadWave(*file, path), kResultOk);
        const auto& listed = *static_cast<CWaveItem*>(row.Item());
        CWaveItem working;
        working = listed;
        // RebuildWave receives both the working copy and the listed item, together with the rate
        // and the volume.
        EXPECT_EQ(RebuildWave(working, listed, rate, volume), kResultOk);
        EXPECT_EQ(working.WritePayload(payload), kResultOk);
    }
    // The result is the bare payload, to be compared with the database from offset 124.
    return payload.Bytes();
}

TEST_F(ConvertCommandTest, ExecutableWritesWhatTheDialogsCommit) {
    // 176400 interleaved samples make 88200 two-channel frames, 2 seconds at 44100 Hz.
    std::vector<int16_t> samples(2 * 88200);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(12000 * std::sin(double(i / 2) * (i % 2 ? 0.05 : 0.031)));
    const std::string wave = Write("tone.wav", test::PcmWave(test::PcmFields(2, 44100, 16), test::Samples16(samples)));
    const std::string tune = Write("tune.mid", kTune);
    struct Case {
        std::string path, options, database;
        uint32_t rate;
        int volume;
    };
    // The MIDI case's rate is 0 because DialogPayload does not use the rate on the SMF path.
    const Case cases[] = {{wave, "--rate 22050 --volume 6", "tone.PDB", 22050, 6},
                          {tune, "--volume 64", "tune.PDB", 0, 64}};
    for (const Case& c : cases) {
        const std::string command = std::string(TONARO_BIN_DIR) + "/tonaro2-cli convert " + c.path + " " + c.options +
                                    " -o " + (dir / "out").string() + " >/dev/null";
        // std::system returns 0 only when the command exited with 0.
        ASSERT_EQ(std::system(command.c_str()), 0) << c.options;
        const Bytes database = Read(dir / "out" / c.database);
        const Bytes payload = DialogPayload(c.path, c.rate, c.volume);
        // The exact size proves that the database holds only the two headers and this one payload.
        ASSERT_EQ(database.size(), 86u + 38 + payload.size()) << c.database;
        EXPECT_TRUE(Bytes(database.begin() + 124, database.end()) == payload) << c.database;
    }
}

// Where a WAVE database's ADPCM blocks start: after the header, the record list and the WAVE header.
constexpr size_t kPayload = 86 + 38 + 48;

// The tone of a one-channel 44100 Hz WAVE database's ADPCM: its frequency from the rising zero
// crossings.
double DatabaseToneHz(const Bytes& database) {
    // A file no longer than the headers gives 0 Hz.
    if (database.size() <= kPayload) return 0;
    const CImaAdpcmDecoder decoder(ImaAdpcmFormat(1, 44100));
    // The sample count comes from the number of ADPCM bytes after kPayload.
    std::vector<int16_t> x(decoder.SampleCount(database.size() - kPayload));
    decoder.Decode(database.data() + kPayload, database.size() - kPayload, x.data());
    size_t first = 0, last = 0, crossings = 0;
    for (size_t i = 1; i < x.size(); ++i) {
        // Only steps from a negative sample to a non-negative one are counted as crossings.
        if (x[i - 1] >= 0 || x[i] < 0) continue;
        if (!crossings++) first = i;
        last = i;
    }
    // crossings - 1 periods span last - first samples. At 500 Hz a period is 88.2 samples, so 100
    // crossings span 8731.8 samples and 99 * 44100 / 8731.8 = 500. Fewer than two crossings give
    // 0.
    return crossings > 1 ? double(crossings - 1) * 44100 / double(last - first) : 0;
}

TEST_F(ConvertCommandTest, ExecutableKeepsThePartFromTheChosenStart) {
    // 500 Hz for 20 seconds, then 1500 Hz for 10.
    std::vector<int16_t> samples(30 * 44100);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(12000 * std::sin(2 * M_PI * (i < 20 * 44100 ? 500 : 1500) * double(i) / 44100));
    const std::string wave = Write("two.wav", test::PcmWave(test::PcmFields(1, 44100, 16), test::Samples16(samples)));
    const std::string tune = Write("tune.mid", kTune);
    struct Case {
        std::string path, options;
        int status;
        double hz;
        std::string error;
    };
    // Starting at 21.5 s lands in the 1500 Hz part, which runs until 30 s. A start of 30, the
    // exact length, or a negative start is refused, and so is --start on a MIDI entry.
    const Case cases[] = {
        {wave, "", 0, 500, ""},
        {wave, "--start 0", 0, 500, ""},
        {wave, "--start 21.5", 0, 1500, ""},
        {wave, "--start 29.9", 0, 1500, ""},
        {wave, "--start 30", 1, 0, wave + ": --start 30 is not inside the sound\n"},
        {wave, "--start -2", 1, 0, wave + ": --start -2 is not inside the sound\n"},
        {tune, "--start 1", 1, 0, tune + ": --start applies to WAVE entries only\n"},
    };
    for (const Case& c : cases) {
        // Every failure in the loop is labelled with the case's options.
        SCOPED_TRACE(c.options);
        // The output is cleared so that the existence check below reflects this case alone.
        fs::remove_all(dir / "out");
        const std::string command = std::string(TONARO_BIN_DIR) + "/tonaro2-cli convert " + c.path + " " + c.options +
                                    " -o " + (dir / "out").string() + " >/dev/null 2>" + (dir / "stderr").string();
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        const Bytes err = Read(dir / "stderr");
        EXPECT_EQ(std::string(err.begin(), err.end()), c.error);
        // The database is named after the source file's stem.
        const fs::path database = dir / "out" / (fs::path(c.path).stem().string() + ".PDB");
        // The database exists only when the case succeeds.
        EXPECT_EQ(fs::exists(database), c.status == 0);
        // Failing cases have hz 0 and skip the tone check.
        if (c.hz) {
            // The measured tone must be within 1 percent of the expected one.
            EXPECT_NEAR(DatabaseToneHz(Read(database)), c.hz, c.hz / 100);
        }
    }
    // A database's record at the start it has is written again byte for byte, not re-encoded: its
    // first block's nibbles are ones that our encoder would not write.
    const std::string convert = std::string(TONARO_BIN_DIR) + "/tonaro2-cli convert ";
    // The first database is made from the 1500 Hz part.
    ASSERT_EQ(std::system((convert + wave + " --start 21.5 -o " + (dir / "a").string() + " >/dev/null").c_str()), 0);
    Bytes foreign = Read(dir / "a" / "two.PDB");
    ASSERT_GT(foreign.size(), kPayload + 256);
    // The first four bytes of the block are left as they are; bytes kPayload + 4 up to kPayload +
    // 255 are overwritten with i * 37, wrapped to a byte.
    for (size_t i = kPayload + 4; i < kPayload + 256; ++i) foreign[i] = uint8_t(i * 37);
    // The edited bytes replace the database in folder a, which then serves as the next input.
    Write("a/two.PDB", foreign);
    // The database is converted again with --start 0, so the second run gets the edited bytes as
    // its input.
    ASSERT_EQ(std::system(
                  (convert + (dir / "a" / "two.PDB").string() + " --start 0 -o " + (dir / "b").string() + " >/dev/null")
                      .c_str()),
              0);
    const Bytes first = Read(dir / "a" / "two.PDB"), again = Read(dir / "b" / "two.PDB");
    ASSERT_GT(first.size(), 124u);
    // Only the bytes after the 124 header bytes are compared.
    EXPECT_TRUE(Bytes(first.begin() + 124, first.end()) == Bytes(again.begin() + 124, again.end()));
}

// What the executable cannot read or write: one line each on stderr and exit status 1.
TEST_F(ConvertCommandTest, ExecutableReportsInputsAndFoldersItCannotUse) {
    const std::string tune = Write("tune.mid", kTune);
    const std::string absent = (dir / "absent.mid").string();
    const std::string plain = Write("plain", Bytes{'x'});
    const std::string below = (dir / "plain" / "below").string();
    // The tune.PDB folder blocks the database's path when taken is the output, and makes taken a
    // folder without sound files when it is the input.
    fs::create_directories(dir / "taken" / "tune.PDB");  // a folder where the database goes
    // A thousand and one files of one name, in folders of their own.
    std::string many;
    // i runs from 0 to 1000, which makes 1001 files.
    for (int i = 0; i <= 1000; ++i) {
        fs::create_directories(dir / "songs" / std::to_string(i));
        many += " " + Write("songs/" + std::to_string(i) + "/tune.mid", kTune);
    }
    // The 1001st file is the one that finds no free name.
    const std::string last = (dir / "songs" / "1000" / "tune.mid").string();
    struct Case {
        std::string arguments;
        std::string err;
        std::string lastWritten;  // the last line on stdout, if any
    };
    const Case cases[] = {
        {absent + " -o " + (dir / "out").string(), absent + ": No such file or directory\n", ""},
        {"/dev/null -o " + (dir / "out").string(), "/dev/null: not a regular file\n", ""},
        {(dir / "taken").string() + " -o " + (dir / "out").string(),
         (dir / "taken").string() + ": no MIDI or sound files in this folder\n", ""},
        {tune + " -o " + plain, plain + ": the output folder cannot be created\n", ""},
        {tune + " -o " + below, below + ": the output folder cannot be created\n", ""},
        {tune + " -o " + (dir / "taken").string(), tune + ": tune.PDB cannot be created\n", ""},
        // One name gets the suffixes -001 to -999 and the one after them none.
        {many + " -o " + (dir / "many").string(), last + ": no free name: suffixes -001 to -999 are taken\n",
         "tune-999.PDB  SMF  00:02  176 bytes"},
        // A file given twice is one entry.
        {tune + " " + tune + " -o " + (dir / "twice").string(), tune + ": The file is already in the list.\n",
         "tune.PDB  SMF  00:02  176 bytes"},
    };
    for (const Case& c : cases) {
        const std::string command = std::string(TONARO_BIN_DIR) + "/tonaro2-cli convert " + c.arguments + " >" +
                                    (dir / "stdout").string() + " 2>" + (dir / "stderr").string();
        const int status = std::system(command.c_str());
        // Every case exits with 1, including those that still wrote some databases.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.err;
        const Bytes out = Read(dir / "stdout"), err = Read(dir / "stderr");
        EXPECT_EQ(std::string(err.begin(), err.end()), c.err);
        std::string last;
        std::istringstream lines(std::string(out.begin(), out.end()));
        // Keeps the last line of stdout, which stays empty when nothing was written.
        for (std::string line; std::getline(lines, line);) last = line;
        EXPECT_EQ(last, c.lastWritten) << c.err;
    }
    // The 1000 databases are tune.PDB and the suffixes -001 to -999.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "many"), {}), 1000);
    // A file named twice is written once.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "twice"), {}), 1);
}

// A folder stands for the MIDI and WAVE files in and below it, in the order of their paths.
TEST_F(ConvertCommandTest, ExecutableConvertsTheSoundFilesOfAFolder) {
    fs::create_directories(dir / "album" / "b");
    Write("album/b/one.MID", kTune);
    Write("album/a.midi", kTune);
    // This file holds MIDI bytes, but its .txt name keeps it out of the folder's list.
    Write("album/notes.txt", kTune);
    const std::string command = std::string(TONARO_BIN_DIR) + "/tonaro2-cli convert " + (dir / "album").string() +
                                " -o " + (dir / "out").string() + " >" + (dir / "stdout").string() + " 2>" +
                                (dir / "stderr").string();
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const Bytes out = Read(dir / "stdout");
    // In path order, album/a.midi comes before album/b/one.MID; the upper-case .MID is picked up
    // as well.
    EXPECT_EQ(std::string(out.begin(), out.end()), "a.PDB  SMF  00:02  176 bytes\none.PDB  SMF  00:02  176 bytes\n");
}

TEST_F(ConvertCommandTest, DumpWritesPayloadsWithTheChosenMasterVolume) {
    cli::ConvertOptions options;
    options.files = {Write("tune.mid", kTune), Write("own.mid", kOwnVolume)};
    options.outputDir = (dir / "dump").string();
    options.dump = true;
    // Dumped payloads take this Master Volume in place of the default 127.
    options.entry.volume = 64;
    std::ostringstream out, err;
    EXPECT_EQ(cli::RunConvert(options, out, err), 0) << err.str();
    Bytes expected = kTunePayload;
    expected[37] = 64;  // coarse byte of the inserted message
    // The dump is named after the source's stem with a .MID extension.
    EXPECT_EQ(Read(dir / "dump" / "tune.MID"), expected);
    // The file's own message moves to 64 and keeps its place; no message is inserted.
    Bytes own = kOwnVolume;
    // Index 30 is the coarse byte of the file's own message, which was 100; the fine byte before
    // it stays 0.
    own[30] = 64;
    EXPECT_EQ(Read(dir / "dump" / "own.MID"), own);
}

TEST_F(ConvertCommandTest, VolumeOutsideTheMidiRangeFailsTheEntry) {
    cli::ConvertOptions options;
    options.files = {Write("tune.mid", kTune)};
    options.outputDir = (dir / "out").string();
    // 128 is one past the MIDI data range.
    options.entry.volume = 128;
    std::ostringstream out, err;
    EXPECT_EQ(cli::RunConvert(options, out, err), 1);
    EXPECT_NE(err.str().find("outside 0..127"), std::string::npos);
    // A failed entry leaves no database behind.
    EXPECT_FALSE(fs::exists(dir / "out" / "tune.PDB"));
}

// File names are made safe from entry names: the databases land in the output folder, visible,
// and their records keep the names taken from the files.
TEST_F(ConvertCommandTest, EntryNamesOfDotsAndRefusedCharactersGiveSafeFileNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"..mid", "_.PDB"}, {"...mid", "__.PDB"}, {"Why?.mid", "Why_.PDB"}, {"CON.mid", "_CON.PDB"}};
    cli::ConvertOptions options;
    for (const auto& [file, database] : cases) options.files.push_back(Write(file, kTune));
    options.outputDir = (dir / "out").string();
    std::ostringstream out, err;
    EXPECT_EQ(cli::RunConvert(options, out, err), 0) << err.str();
    for (const auto& [file, database] : cases) {
        const Bytes bytes = Read(dir / "out" / database);
        SoundDatabase read;
        ASSERT_TRUE(ReadSoundDatabase(bytes, read).Ok()) << database;
        ASSERT_EQ(read.records.size(), 1u);
        // The record keeps the name taken from the file, not the file name made safe from it.
        EXPECT_EQ(read.records[0].name, BaseNameOf(file));
    }
    // The output folder holds exactly one database per case.
    EXPECT_EQ(size_t(std::distance(fs::directory_iterator(dir / "out"), {})), std::size(cases));
    // The four sources and out are the only entries in the test folder, so no database landed
    // outside out.
    EXPECT_EQ(size_t(std::distance(fs::directory_iterator(dir), {})), std::size(cases) + 1);  // sources and out
}

TEST_F(ConvertCommandTest, LoadSmfFillsTheRowAndKeepsItOnFailure) {
    const std::string own = Write("Own Volume.mid", kOwnVolume);
    CAudioRow row;
    auto file = CDiskFile::Open(own, CDiskFile::Mode::Read);
    // Here LoadSmf gets a disk file, and the row takes its name from the file's name.
    ASSERT_EQ(row.LoadSmf(*file, own), kResultOk);
    EXPECT_EQ(row.GetName(), "Own Volume");
    EXPECT_EQ(row.Class(), AudioClass::Smf);
    EXPECT_EQ(row.Type(), MakeFourCC("smfr"));
    EXPECT_EQ(row.Creator(), MakeFourCC("SmMd"));
    EXPECT_EQ(row.Item()->GetRecordCode(), MakeFourCC("PMrc"));
    EXPECT_EQ(row.GetVolume(), 100);  // the file's own Master Volume
    // One note of 96 ticks at division 96, with no tempo event, plays one beat at the default
    // 500000 µs per beat: 500 ms.
    EXPECT_EQ(row.PlayTime(), 500u);
    // The converted size is the source's length because the file already sets its Master Volume,
    // so nothing is inserted.
    EXPECT_EQ(row.ConvertedSize(), 86u + 38u + uint32_t(kOwnVolume.size()));

    // A refused file and a cancelled load leave the row as it was.
    const std::string junk = Write("junk.mid", Bytes(30, 'x'));
    auto junkFile = CDiskFile::Open(junk, CDiskFile::Mode::Read);
    EXPECT_EQ(row.LoadSmf(*junkFile, junk), kResultUnsupported);
    // A cancel is requested inside an open progress so that the next load sees it.
    CProgressState::Global().BeginProgress(nullptr, nullptr, 0, 100);
    CProgressState::Global().RequestCancel();
    // These are valid bytes, so only the cancel can make this load fail.
    const std::string tune = Write("tune.mid", kOwnVolume);
    auto tuneFile = CDiskFile::Open(tune, CDiskFile::Mode::Read);
    EXPECT_EQ(row.LoadSmf(*tuneFile, tune), kResultCancelled);
    // The row still has the first load's name and source path.
    EXPECT_EQ(row.GetName(), "Own Volume");
    EXPECT_EQ(row.SourcePath(), own);
}

}  // namespace
}  // namespace tonaro
