#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CliTestFolder.h"
#include "SkipReason.h"
#include "audio/Endian.h"
#include "audio/ImaAdpcmDecoder.h"
#include "audio/LegacyCodePage.h"
#include "audio/ProgressState.h"
#include "cli/ConvertCommand.h"
#include "cli/ExtractCommand.h"
#include "cli/InfoCommand.h"
#include "palm/SoundDatabaseImage.h"
#include "palm/SoundDatabaseReader.h"

namespace tonaro {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

const std::string kCli = std::string(TONARO_BIN_DIR) + "/tonaro2-cli";
const char* const kPython = "/usr/bin/python3";  // Debian's modules load only in Debian's interpreter

// Format 1, division 96: a tempo track and a track with one note of 384 ticks (2 s).
const Bytes kFormat1Tune = {'M',  'T',  'h',  'd',  0,    0,    0,    6,    0,    1,    0,    2,    0,    96,
                            'M',  'T',  'r',  'k',  0,    0,    0,    11,   0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1,
                            0x20, 0x00, 0xFF, 0x2F, 0x00, 'M',  'T',  'r',  'k',  0,    0,    0,    13,   0x00,
                            0x90, 0x3C, 0x40, 0x83, 0x00, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};

// 0.7 s of a 16-bit mono 22050 Hz tone that starts loud, so the first sample played is not zero.
Bytes ToneWave() {
    std::vector<int16_t> samples;
    for (uint32_t i = 0; i < 22050 * 7 / 10; ++i)
        samples.push_back(int16_t(12000 * std::cos(2 * M_PI * 440 * i / 22050.0)));
    return test::PcmWave(test::PcmFields(1, 22050, 16), test::Samples16(samples));
}

std::vector<int16_t> Samples(const Bytes& bytes, size_t from) {
    std::vector<int16_t> samples;
    for (size_t i = from; i + 1 < bytes.size(); i += 2) samples.push_back(int16_t(GetLe16(&bytes[i])));
    return samples;
}

class ExtractCommandTest : public test::CliTestFolder {
protected:
    ExtractCommandTest() : CliTestFolder("tonaro-extract-") {}
    // Runs a shell command line; its exit status, with stdout and stderr kept in files.
    int Run(const std::string& line) {
        const int status =
            std::system((line + " >" + (dir / "out.txt").string() + " 2>" + (dir / "err.txt").string()).c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Out() { return Text(dir / "out.txt"); }
    std::string Err() { return Text(dir / "err.txt"); }
    static std::string Text(const fs::path& path) {
        const Bytes bytes = Read(path);
        return {bytes.begin(), bytes.end()};
    }
    // Converts the sources into databases in `folder`, as the install does; asserts all were written.
    void Convert(const std::vector<std::string>& files, const fs::path& folder, cli::EntryOptions entry = {}) {
        cli::ConvertOptions options;
        options.files = files;
        options.outputDir = folder.string();
        options.entry = entry;
        std::ostringstream out, err;
        ASSERT_EQ(cli::RunConvert(options, out, err), 0) << err.str();
    }
    static SoundRecord OnlyRecord(const fs::path& database) {
        SoundDatabase read;
        const SoundDatabaseRead result = ReadSoundDatabase(Read(database), read);
        EXPECT_TRUE(result.Ok()) << database << ": " << result.reason;
        EXPECT_EQ(read.records.size(), 1u) << database;
        return read.records.empty() ? SoundRecord{} : read.records[0];
    }
};

// Convert, then extract: the .mid and the ADPCM .wav are the record payloads byte for byte, and the
// PCM .wav holds the samples the preview plays of the database (all but the last byte's).
TEST_F(ExtractCommandTest, ExtractedFilesAreThePayloadsAndThePcmIsWhatThePreviewPlays) {
    Convert({Write("Tune.mid", kFormat1Tune), Write("Tone.wav", ToneWave())}, dir / "db");
    const SoundRecord tune = OnlyRecord(dir / "db" / "Tune.PDB"), tone = OnlyRecord(dir / "db" / "Tone.PDB");
    const std::string databases = (dir / "db" / "Tune.PDB").string() + " " + (dir / "db" / "Tone.PDB").string();

    ASSERT_EQ(Run(kCli + " extract " + databases + " -o " + (dir / "out").string()), 0) << Err();
    EXPECT_EQ(Out(), "Tune.mid  SMF  00:02\nTone.wav  WAVE  00:01\n");
    EXPECT_EQ(Read(dir / "out" / "Tune.mid"), tune.payload);
    EXPECT_EQ(Read(dir / "out" / "Tone.wav"), tone.payload);

    ASSERT_EQ(Run(kCli + " extract " + databases + " -o " + (dir / "pcm").string() + " --pcm"), 0) << Err();
    EXPECT_EQ(Read(dir / "pcm" / "Tune.mid"), tune.payload);
    const Bytes pcm = Read(dir / "pcm" / "Tone.wav");
    ASSERT_GE(pcm.size(), 44u);
    const Bytes header(pcm.begin(), pcm.begin() + 44);
    const Bytes expectedHeader = test::Riff({test::Chunk("fmt ", test::FmtBody(test::PcmFields(1, 22050, 16))),
                                             test::Chunk("data", Bytes(pcm.size() - 44))});
    EXPECT_EQ(header, Bytes(expectedHeader.begin(), expectedHeader.begin() + 44));

    const auto& wave = std::get<WavePayloadInfo>(tone.format);
    const CImaAdpcmDecoder decoder({{wave.formatTag, wave.channels, wave.samplesPerSec, wave.avgBytesPerSec,
                                     wave.blockAlign, wave.bitsPerSample, 2},
                                    wave.samplesPerBlock});
    const std::vector<int16_t> samples = Samples(pcm, 44);
    std::vector<int16_t> decoded(decoder.SampleCount(wave.dataSize));
    decoder.Decode(tone.payload.data() + 48, wave.dataSize, decoded.data());
    EXPECT_EQ(samples, decoded);

    // The preview of the database, through SDL's disk driver from the first sample that is not zero.
    const fs::path capture = dir / "capture.raw";
    ASSERT_EQ(Run("SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + capture.string() + " " + kCli + " play " +
                  (dir / "db" / "Tone.PDB").string()),
              0)
        << Err();
    std::vector<int16_t> played = Samples(Read(capture), 0);
    played.erase(played.begin(), std::find_if(played.begin(), played.end(), [](int16_t v) { return v != 0; }));
    const size_t heard = decoder.SampleCount(wave.dataSize - 1);
    ASSERT_GE(played.size(), heard);
    ASSERT_LE(heard, samples.size());
    EXPECT_TRUE(std::equal(samples.begin(), samples.begin() + long(heard), played.begin()));
}

// Opening a database and installing it again writes its record byte for byte; only the database
// name and dates are new. Re-made at another volume or rate, it is adjusted as its source would be.
TEST_F(ExtractCommandTest, ADatabaseInstalledAgainHoldsTheSameRecordOrTheAdjustedOne) {
    Convert({Write("Tune.mid", kFormat1Tune), Write("Tone.wav", ToneWave())}, dir / "db");
    const std::vector<std::string> databases = {(dir / "db" / "Tune.PDB").string(), (dir / "db" / "Tone.PDB").string()};
    Convert(databases, dir / "again");
    for (const char* name : {"Tune.PDB", "Tone.PDB"}) {
        const Bytes before = Read(dir / "db" / name), after = Read(dir / "again" / name);
        ASSERT_EQ(after.size(), before.size()) << name;
        EXPECT_TRUE(std::equal(before.begin() + 86, before.end(), after.begin() + 86)) << name;
        EXPECT_TRUE(std::equal(before.begin() + 44, before.begin() + 86, after.begin() + 44)) << name;
    }

    Convert({databases[0]}, dir / "quiet", {std::nullopt, 100});
    Convert({databases[1]}, dir / "low", {11025, std::nullopt});
    const SoundRecord quiet = OnlyRecord(dir / "quiet" / "Tune.PDB"), low = OnlyRecord(dir / "low" / "Tone.PDB");
    // The one Master Volume message now sets 100, where the first database set 127.
    const Bytes original = OnlyRecord(dir / "db" / "Tune.PDB").payload;
    ASSERT_EQ(quiet.payload.size(), original.size());
    EXPECT_EQ(std::mismatch(quiet.payload.begin(), quiet.payload.end(), original.begin()).first - quiet.payload.begin(),
              37);
    EXPECT_EQ(quiet.payload[37], 100);
    EXPECT_EQ(std::get<WavePayloadInfo>(low.format).samplesPerSec, 11025u);
    EXPECT_EQ(low.name, "Tone");
}

TEST_F(ExtractCommandTest, AFileOfTheSameNameIsKeptUnlessReplaceIsGiven) {
    Convert({Write("Tune.mid", kFormat1Tune)}, dir / "db");
    const std::string database = (dir / "db" / "Tune.PDB").string();
    const std::string kept = Write("out/Tune.mid", Bytes{'m', 'i', 'n', 'e'});
    ASSERT_EQ(Run(kCli + " extract " + database + " -o " + (dir / "out").string()), 1);
    EXPECT_EQ(Err(), database + " (Tune): Tune.mid exists and is kept; --replace replaces it\n");
    EXPECT_EQ(Read(kept), (Bytes{'m', 'i', 'n', 'e'}));
    ASSERT_EQ(Run(kCli + " extract " + database + " -o " + (dir / "out").string() + " --replace"), 0) << Err();
    EXPECT_EQ(Read(kept), OnlyRecord(database).payload);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "out"), {}), 1);  // no temporary file left
}

// A backup of three records gives three files, named from its records; a database of something
// else is reported with its reason, and info shows every record.
TEST_F(ExtractCommandTest, EveryRecordOfABackupIsExtractedAndOtherDatabasesAreReported) {
    const std::string backup =
        Write("backup.PDB", test::Database("Bkup", "Usr1",
                                           {test::Record({"PMrc", "Morning", test::kBareTune}),
                                            test::Record({"PArc", "Doorbell", test::DoorbellPayload()}),
                                            test::Record({"PMrc", test::kLongName, test::kOwnVolume})}));
    const std::string book =
        Write("book.pdb", test::Database("DATA", "addr", {test::Record({"Jane", "", Bytes(40, 'x')})}));
    ASSERT_EQ(Run(kCli + " extract " + backup + " " + book + " -o " + (dir / "out").string()), 1);
    EXPECT_EQ(Out(), "Morning.mid  SMF  00:02\nDoorbell.wav  WAVE  00:01\n" + test::kLongName + ".mid  SMF  00:00\n");
    EXPECT_EQ(Err(), book + ": not a sound database (type 'DATA', creator 'addr')\n");
    EXPECT_EQ(Read(dir / "out" / "Morning.mid"), test::kBareTune);
    EXPECT_EQ(Read(dir / "out" / (test::kLongName + ".mid")), test::kOwnVolume);
    EXPECT_EQ(Read(dir / "out" / "Doorbell.wav"), test::DoorbellPayload());

    std::ostringstream out, err;
    EXPECT_EQ(cli::RunInfo({backup}, out, err), 0) << err.str();
    for (const std::string& line : std::vector<std::string>{
             "records           3", "record 1 of 3", "record name       Morning", "record 2 of 3",
             "record code       PArc", "record 3 of 3", "record name       " + test::kLongName, "record unique ID  3"})
        EXPECT_NE(out.str().find(line), std::string::npos) << line << "\n" << out.str();
}

// Outside readers take the exported files: mido the .mid, sox the ADPCM and the PCM .wav.
TEST_F(ExtractCommandTest, OutsideReadersReadTheExportedFiles) {
    if (!fs::exists(kPython) || !fs::is_directory("/usr/lib/python3/dist-packages/mido"))
        TONARO_SKIP_MISSING("python3-mido");
    if (!fs::exists("/usr/bin/sox")) TONARO_SKIP_MISSING("sox");
    Convert({Write("Tune.mid", kFormat1Tune), Write("Tone.wav", ToneWave())}, dir / "db");
    for (const char* pcm : {"", " --pcm"})
        ASSERT_EQ(Run(kCli + " extract " + (dir / "db" / "Tune.PDB").string() + " " +
                      (dir / "db" / "Tone.PDB").string() + " -o " + (dir / "out").string() + " --replace" + pcm),
                  0)
            << Err();
    const std::string mido = std::string(kPython) +
                             " -c \"import mido, sys; f = mido.MidiFile(sys.argv[1]); "
                             "print(f.type, round(f.length, 3), sum(m.type == 'note_on' for m in f))\" " +
                             (dir / "out" / "Tune.mid").string();
    ASSERT_EQ(Run(mido), 0) << Err();
    EXPECT_EQ(Out(), "0 2.0 1\n");
    // Both forms of the sound: 22050 Hz, and as many samples as the ADPCM blocks hold.
    std::vector<std::string> lengths;
    for (const char* pcm : {"", " --pcm"}) {
        ASSERT_EQ(Run(kCli + " extract " + (dir / "db" / "Tone.PDB").string() + " -o " + (dir / "out").string() +
                      " --replace" + pcm),
                  0);
        const std::string wave = (dir / "out" / "Tone.wav").string();
        ASSERT_EQ(Run("sox --i -r " + wave), 0) << Err();
        EXPECT_EQ(Out(), "22050\n") << pcm;
        ASSERT_EQ(Run("sox --i -s " + wave), 0) << Err();
        lengths.push_back(Out());
    }
    EXPECT_EQ(lengths[0], "16272\n");  // 16 blocks of 1017 samples
    EXPECT_EQ(lengths[1], lengths[0]);
}

}  // namespace
}  // namespace tonaro
