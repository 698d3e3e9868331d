// The FM voice file, the wave bank file and where they are looked for. Every file is made here.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "VoiceFileWriter.h"
#include "synth/VoiceFileLocator.h"
#include "synth/VoiceFileReader.h"
#include "synth/VoiceTable.h"
#include "synth/WaveBankReader.h"

namespace {

namespace fs = std::filesystem;
using namespace voicetest;

// A file voice of algorithm 1 whose first operator has total level `level`.
void putVoice(Bytes& image, std::size_t at, std::uint8_t level)
{
    // File voices are 26-byte records. The tests read these two bytes of 1 back as a two-operator
    // voice. The byte at at+5 holds the first operator's total level in its upper six bits, so 11
    // is stored as 44. The byte at at+22 comes back as drumKey 0x33.
    image[at] = 0x01;
    image[at + 1] = 0x01;
    // Only levels up to 63 survive the shift into one byte; the tests pass 11 to 14.
    image[at + 2 + 3] = static_cast<std::uint8_t>(level << 2);
    image[at + 22] = 0x33;
}

// Each instance owns a fresh folder under the system temp directory, and the folder is deleted
// with everything in it when the instance goes away.
class TempDir {
public:
    // The process id keeps parallel test runs apart, and the shared counter keeps several folders
    // in one process apart.
    TempDir() : path_(fs::temp_directory_path() / ("voicedata-" + std::to_string(::getpid()) + "-" +
                                                   std::to_string(counter_++)))
    {
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }
    // Writes or overwrites the named file and returns its path. The unnamed ofstream is destroyed
    // at the end of its statement, so the file is closed and complete before the path is returned.
    fs::path write(const std::string& name, const Bytes& bytes) const
    {
        std::ofstream(path_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path_ / name;
    }

private:
    static inline int counter_ = 0;
    fs::path path_;
};

// A freshly built table with only the built-in banks, used both as a starting point and as the
// reference that loaded tables are compared against.
mevo::VoiceTable builtIn()
{
    mevo::VoiceTable table;
    table.loadBuiltInBanks();
    return table;
}

// Compares every record of two banks. find is dereferenced unchecked, so both bank numbers must be
// in 0..39.
bool sameBank(const mevo::VoiceTable& a, int bankA, const mevo::VoiceTable& b, int bankB)
{
    for (int i = 0; i < mevo::kVoicesPerBank; ++i) {
        if (!(*a.find(bankA, i) == *b.find(bankB, i))) {
            return false;
        }
    }
    return true;
}

TEST(VoiceFile, ReplacesMelodicAndDrumBanksAtTheirOffsets)
{
    Bytes image = voiceFile();
    // Melodic banks are 128 records of 26 bytes, so bank 3, program 7 starts at (3 × 128 + 7) × 26
    // = 10166 bytes past kMelodicAt.
    putVoice(image, kMelodicAt + (3 * 128 + 7) * 26, 11);   // bank 3, program 7
    // Drum banks in the file are 2054 bytes apart (79 records of 26) and start at key 13. So drum
    // index 2 with record 0 is bank 12, key 13, and index 9 is bank 19.
    putVoice(image, kDrumAt + 2 * 2054 + 0 * 26, 12);       // bank 12, key 13
    putVoice(image, kDrumAt + 9 * 2054 + 77 * 26, 13);      // bank 19, key 90: the file's last voice
    // Starts on the last byte of key 90's record, so the rest of this voice lands in the bank's
    // trailing bytes and has no key of its own.
    putVoice(image, kDrumAt + 9 * 2054 + 78 * 26 - 1, 14);  // padding of bank 19, partly absent
    TempDir dir;
    mevo::VoiceTable table = builtIn();
    ASSERT_TRUE(table.loadVoiceFile(dir.write("tzvoice.vxb", image)));

    EXPECT_EQ(table.find(3, 7)->operators[0].totalLevel, 11);
    EXPECT_EQ(table.find(3, 7)->operatorCount, 2);
    EXPECT_EQ(table.find(3, 7)->drumKey, 0x33);
    EXPECT_EQ(table.find(12, 13)->operators[0].totalLevel, 12);
    EXPECT_EQ(table.find(19, 90)->operators[0].totalLevel, 13);
    // Every file voice replaces its entry, the zero ones too; keys outside 13..90 keep theirs.
    EXPECT_EQ(table.find(0, 0)->operators[0], mevo::OperatorParams{});
    // Drum keys the file does not cover stay as built in.
    EXPECT_EQ(*table.find(10, 91), *builtIn().find(10, 91));
    EXPECT_EQ(*table.find(19, 12), mevo::VoiceRecord{});
    // After a load, banks 20 and 30 hold copies of banks 0 and 10.
    EXPECT_TRUE(sameBank(table, 20, table, 0));
    EXPECT_TRUE(sameBank(table, 30, table, 10));
}

// Sizes one byte either side of kVoiceFileSize, zero and four bytes must all be refused without
// changing any bank.
TEST(VoiceFile, AnyOtherLengthIsIgnoredCompletely)
{
    TempDir dir;
    for (std::size_t size : {mevo::kVoiceFileSize - 1, mevo::kVoiceFileSize + 1, std::size_t{0}, std::size_t{4}}) {
        Bytes image = voiceFile(size);
        // putVoice writes up to at+22, so it is only called when the image reaches past that byte.
        if (image.size() > kMelodicAt + 26) {
            putVoice(image, kMelodicAt, 11);
        }
        mevo::VoiceTable table = builtIn();
        // If a refused load still refreshed the user banks, bank 20 would become bank 0 again
        // instead of staying a copy of bank 1.
        table.copyBank(1, 20); // so a refresh of the user banks would show
        EXPECT_FALSE(table.loadVoiceFile(dir.write("v", image))) << size;
        EXPECT_TRUE(sameBank(table, 0, builtIn(), 0)) << size;
        EXPECT_TRUE(sameBank(table, 20, builtIn(), 1)) << size;
    }
    mevo::VoiceTable table = builtIn();
    EXPECT_FALSE(table.loadVoiceFile(dir.path() / "missing"));
    // A path that names a folder must be refused like a missing file.
    EXPECT_FALSE(table.loadVoiceFile(dir.path())) << "a folder is no voice file";
}

// The reader is given the bytes directly. With the wrong magic it still reports success, but it
// only recopies banks 0 and 10 into 20 and 30 and leaves bank 0 as built in.
TEST(VoiceFile, WrongMagicOnlyRefreshesTheUserBanks)
{
    Bytes image = voiceFile(mevo::kVoiceFileSize, "FM ?");
    putVoice(image, kMelodicAt, 11);
    mevo::VoiceTable table = builtIn();
    table.copyBank(1, 20);
    table.copyBank(1, 30);
    EXPECT_TRUE(mevo::readVoiceFile(image, table));
    EXPECT_TRUE(sameBank(table, 0, builtIn(), 0));
    EXPECT_TRUE(sameBank(table, 20, builtIn(), 0));
    EXPECT_TRUE(sameBank(table, 30, builtIn(), 10));
}

// Records what the wave bank reader registers; ids are handed out from 63 as the engine does.
class RecordingRegistry : public mevo::WaveRegistry {
public:
    struct Registration {
        Bytes adpcm;
        std::uint32_t rate;
    };
    // Copies the ADPCM bytes out of the span, so nothing points into the reader's buffer
    // afterwards. Ids are counted up to kMaxWaveId, and 0 is returned after that.
    std::uint32_t registerWave(std::uint32_t id, std::span<const std::uint8_t> adpcm, std::uint32_t rate) override
    {
        EXPECT_EQ(id, 0u) << "the wave bank asks for automatic ids";
        registered.push_back({Bytes(adpcm.begin(), adpcm.end()), rate});
        return nextId <= mevo::kMaxWaveId ? nextId++ : 0;
    }
    // Only the ids asked for are recorded; nothing is removed anywhere.
    void deleteWave(std::uint32_t id) override { deleted.push_back(id); }

    std::vector<Registration> registered;
    std::vector<std::uint32_t> deleted;
    // The tests expect the first id handed out to be 63.
    std::uint32_t nextId = mevo::kFirstAutoWaveId;
};

TEST(WaveBank, RegistersEachMatchingChunkAndNamesItInItsDrumVoice)
{
    // Entries are id0, id1, drum bank offset, key, kind, byte 21 and rate. Offset 0 maps to bank
    // 10, so k1 names bank 10, key 5, and s2 names bank 13, key 100.
    const Bytes image =
        waveBank({{'k', '1', 0, 5, 4, 0, 8000},
                  {'s', '2', 3, 100, 4, 0, 0x2B11},
                  {'x', '3', 1, 7, 3, 0, 8000},   // kind other than 4
                  {'y', '4', 1, 8, 4, 1, 8000}},  // byte 21 not zero
                 Bytes{0x57, 0x41} + waveChunk('s', '2', {0xAB}, 1) + waveChunk('k', '1', {1, 2, 3}, 3) +
                     waveChunk('x', '3', {9}, 1) + waveChunk('y', '4', {9}, 1));
    mevo::VoiceTable table = builtIn();
    RecordingRegistry waves;
    ASSERT_TRUE(mevo::readWaveBank(image, table, waves));
    // Exactly one deleteWave(0) call is expected before any registration.
    EXPECT_EQ(waves.deleted, std::vector<std::uint32_t>{0});
    ASSERT_EQ(waves.registered.size(), 2u);
    // Registrations follow the format table (k1 first), even though s2's chunk comes first in the
    // data.
    EXPECT_EQ(waves.registered[0].adpcm, (Bytes{1, 2, 3}));
    EXPECT_EQ(waves.registered[0].rate, 8000u);
    EXPECT_EQ(table.find(10, 5)->waveId, 63u);
    EXPECT_EQ(waves.registered[1].adpcm, Bytes{0xAB});
    // The rate field 0x2B11 is 11025.
    EXPECT_EQ(waves.registered[1].rate, 11025u);
    EXPECT_EQ(table.find(13, 100)->waveId, 64u);
    // The kind-3 entry and the entry with a nonzero byte 21 register nothing, so their drum voices
    // keep wave id 0.
    EXPECT_EQ(table.find(11, 7)->waveId, 0u);
    EXPECT_EQ(table.find(11, 8)->waveId, 0u);
}

TEST(WaveBank, MalformedBanksNeverReadPastTheirBytes)
{
    const Bytes good = waveBank({{'k', '1', 0, 5, 4, 0, 8000}}, waveChunk('k', '1', {1, 2, 3}, 3));
    struct Case {
        const char* what;
        Bytes image;
        bool deletes;
        std::size_t registrations;
    };
    Bytes badSize = good;
    // Writes the full length where the reader expects the length minus 8.
    putBigEndian32(badSize, 4, static_cast<std::uint32_t>(good.size()));
    Bytes badTag = good;
    // Byte 9 lies inside the "FMT " tag at bytes 8..11.
    badTag[9] = 'X';
    Bytes tableTooLong = good;
    // A table length of size − 20 makes the table run from byte 16 up to the file's last four
    // bytes.
    putBigEndian32(tableTooLong, 12, static_cast<std::uint32_t>(good.size() - 16 - 4));
    const std::vector<Case> cases{
        {"shorter than its header", Bytes(good.begin(), good.begin() + 15), false, 0},
        {"another tag", badTag, false, 0},
        {"size field not the length - 8", badSize, true, 0},
        {"format table reaching the last 4 bytes", tableTooLong, true, 0},
        {"chunk longer than the file", waveBank({{'k', '1', 0, 5, 4, 0, 8000}}, waveChunk('k', '1', {1, 2, 3}, 4)),
         true, 0},
        {"chunk header cut short", waveBank({{'k', '1', 0, 5, 4, 0, 8000}}, Bytes{'W', 'A', 'k', '1', 0, 0}), true, 0},
        {"drum bank beyond 39", waveBank({{'k', '1', 30, 5, 4, 0, 8000}}, waveChunk('k', '1', {1}, 1)), true, 0},
        {"key above 127", waveBank({{'k', '1', 0, 128, 4, 0, 8000}}, waveChunk('k', '1', {1}, 1)), true, 0},
        {"last bank and key", waveBank({{'k', '1', 29, 127, 4, 0, 8000}}, waveChunk('k', '1', {1}, 1)), true, 1},
    };
    for (const Case& c : cases) {
        mevo::VoiceTable table = builtIn();
        RecordingRegistry waves;
        // A copy sized exactly, so a sanitizer sees any read past the end.
        const auto exact = std::make_unique<std::uint8_t[]>(c.image.size());
        std::copy(c.image.begin(), c.image.end(), exact.get());
        // The result is ignored. The case table checks only how many deletes and registrations
        // reached the registry; a bank offset of 30 would be bank 40, while 29 with key 127 is the
        // last valid slot.
        mevo::readWaveBank(std::span(exact.get(), c.image.size()), table, waves);
        EXPECT_EQ(waves.deleted.size(), c.deletes ? 1u : 0u) << c.what;
        EXPECT_EQ(waves.registered.size(), c.registrations) << c.what;
    }
}

TEST(WaveBank, ReadFromAFile)
{
    TempDir dir;
    mevo::VoiceTable table = builtIn();
    RecordingRegistry waves;
    EXPECT_TRUE(table.loadWaveBank(
        dir.write("tzvoice.adp", waveBank({{'k', '1', 0, 5, 4, 0, 8000}}, waveChunk('k', '1', {1, 2}, 2))), waves));
    EXPECT_EQ(table.find(10, 5)->waveId, 63u);
    // A missing wave bank file is reported as a failure.
    EXPECT_FALSE(table.loadWaveBank(dir.path() / "missing", waves));
}

class VoiceDirEnvironment : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The text is copied at once, because the string getenv returns may change when the tests
        // call setenv.
        if (const char* old = std::getenv("MEVO22K_VOICE_DIR")) {
            saved_ = old;
        }
    }
    void TearDown() override
    {
        // Restores the variable exactly as it was before the test, including its absence.
        if (saved_) {
            ::setenv("MEVO22K_VOICE_DIR", saved_->c_str(), 1);
        } else {
            ::unsetenv("MEVO22K_VOICE_DIR");
        }
    }

private:
    std::optional<std::string> saved_;
};

TEST_F(VoiceDirEnvironment, FoldersAreTheVariableTheLibraryFolderThenTheSharedFolder)
{
    ::setenv("MEVO22K_VOICE_DIR", "/some/voices", 1);
    const auto folders = mevo::voiceFileFolders();
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders[0], fs::path("/some/voices"));
    // The code is linked into this test program, so its folder is the library's folder.
    EXPECT_EQ(folders[1], fs::canonical("/proc/self/exe").parent_path());
    EXPECT_EQ(folders[2], fs::path("/usr/share/mevo22k"));

    ::setenv("MEVO22K_VOICE_DIR", "", 1);
    // Set but empty, the variable adds no folder; the library folder and the shared folder remain.
    EXPECT_EQ(mevo::voiceFileFolders().size(), 2u) << "an empty variable names no folder";
    ::unsetenv("MEVO22K_VOICE_DIR");
    EXPECT_EQ(mevo::voiceFileFolders().front(), folders[1]);
}

TEST_F(VoiceDirEnvironment, TheFirstFolderHoldingTheFileWins)
{
    TempDir first, second;
    second.write("tzvoice.vxb", {1});
    // A folder with the file's name does not count, so the search moves on to the second folder.
    fs::create_directory(first.path() / "tzvoice.adp"); // a folder of that name is skipped
    second.write("tzvoice.adp", {2});
    const std::vector<fs::path> folders{first.path(), second.path()};
    EXPECT_EQ(mevo::locateVoiceFile("tzvoice.vxb", folders), second.path() / "tzvoice.vxb");
    EXPECT_EQ(mevo::locateVoiceFile("tzvoice.adp", folders), second.path() / "tzvoice.adp");
    // Once the earlier folder also holds the file, it takes precedence.
    first.write("tzvoice.vxb", {3});
    EXPECT_EQ(mevo::locateVoiceFile("tzvoice.vxb", folders), first.path() / "tzvoice.vxb");
    EXPECT_EQ(mevo::locateVoiceFile("none", folders), std::nullopt);
}

TEST_F(VoiceDirEnvironment, StartUpReadsBothFilesFromTheNamedFolder)
{
    TempDir dir;
    Bytes image = voiceFile();
    // Record 2 of the melodic area is bank 0, program 2.
    putVoice(image, kMelodicAt + 2 * 26, 11);
    dir.write("tzvoice.vxb", image);
    dir.write("tzvoice.adp", waveBank({{'k', '1', 0, 5, 4, 0, 8000}}, waveChunk('k', '1', {1}, 1)));
    ::setenv("MEVO22K_VOICE_DIR", dir.path().c_str(), 1);
    mevo::VoiceTable table = builtIn();
    RecordingRegistry waves;
    table.loadAtStartUp(waves);
    EXPECT_EQ(table.find(0, 2)->operators[0].totalLevel, 11);
    // Loading at start-up also refreshes the user bank 20 from bank 0.
    EXPECT_EQ(table.find(20, 2)->operators[0].totalLevel, 11);
    EXPECT_EQ(table.find(10, 5)->waveId, 63u);
}

TEST(VoiceFileBytes, ReadWholeFileIsBoundedByItsLimit)
{
    TempDir dir;
    const auto path = dir.write("f", Bytes(100, 7));
    EXPECT_EQ(mevo::readWholeFile(path, 100), Bytes(100, 7));
    // A file longer than the limit gives no bytes at all rather than a truncated read; exactly the
    // limit is accepted.
    EXPECT_EQ(mevo::readWholeFile(path, 99), std::nullopt);
    EXPECT_EQ(mevo::readWholeFile(dir.write("empty", {}), 10), Bytes{});
}

// Valid banks are 0..39 and valid indexes are 0..127; anything outside finds nullptr.
TEST(VoiceTableLookup, OutOfRangeBanksAndIndexesFindNothing)
{
    mevo::VoiceTable table;
    EXPECT_EQ(table.find(-1, 0), nullptr);
    EXPECT_EQ(table.find(40, 0), nullptr);
    EXPECT_EQ(table.find(0, -1), nullptr);
    EXPECT_EQ(table.find(0, 128), nullptr);
    EXPECT_NE(table.find(39, 127), nullptr);
    // Out-of-range copies must simply do nothing.
    table.copyBank(0, 40); // ignored
    table.copyBank(-1, 0);
}

} // namespace
