/*
 * Checks that CAudioRow writes a sound database byte for byte: a 78-byte header, one 8-byte record
 * entry and the record, with both dates taken from the clock injected through the static
 * CAudioRow::SetClock. The fixture fixes the legacy code page and the clock, then installs an SMF
 * item whose record is 1000 bytes, so the whole database is 1086 bytes. TearDown clears the clock
 * because it is shared by every row. Further tests cover name length, empty rows, failing writes,
 * the size on disk, the class codes and BaseNameOf.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "audio/LegacyCodePage.h"
#include "audio/SmfItem.h"
#include "palm/AudioRow.h"
#include "palm/DoorbellDatabase.h"

namespace tonaro {
namespace {

// 2026-12-10 04:00:00 UTC: 1796875200 s after 1970, so 3879720000 = 0xE73FD440 after 1904.
constexpr std::time_t kNow = 1796875200;
// Handed to CAudioRow::SetClock so every database written in these tests carries kNow, which the
// writer turns into the 1904-based bytes E7 3F D4 40 seen in the expected header.
std::time_t FixedClock() { return kNow; }

// The record starts with a 38-byte head: a 4-byte code, a 2-byte little-endian 38 and the name
// padded to 32 bytes. The payload therefore gets recordBytes − 38 bytes, for example 962 bytes of
// 0xA5 for a 1000-byte record.
std::unique_ptr<CSmfItem> SmfItemWithRecordOf(uint32_t recordBytes) {
    auto item = std::make_unique<CSmfItem>();
    std::vector<uint8_t> payload(recordBytes - 38, 0xA5);
    item->SetSmfBytes(payload.data(), uint32_t(payload.size()));
    item->SetName("Song");
    item->SetRecordCode(MakeFourCC("PMrc"));
    return item;
}

class DatabaseWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fixes the code page each test runs under, so the names are converted the same way
        // whatever test ran before.
        SelectLegacyCodePage(LegacyCodePage::Windows1252);
        CAudioRow::SetClock(FixedClock);
        row.InstallItem(SmfItemWithRecordOf(1000), AudioClass::Smf, "/music/Song.mid");
    }
    // The clock is static state of CAudioRow, so leaving FixedClock installed would fix the dates
    // of every later test in the process.
    void TearDown() override { CAudioRow::SetClock(nullptr); }
    CAudioRow row;
};

TEST_F(DatabaseWriterTest, WritesTheHeaderRecordEntryAndRecordByteForByte) {
    // Twenty-nine characters leave three zero bytes of padding in the 32-byte name field, which
    // the expected bytes show.
    row.SetDatabaseName("AlarmSound2026121004000000001");  // 29 characters
    CMemoryFile file;
    ASSERT_TRUE(row.WriteDatabase(&file));
    const std::vector<uint8_t>& bytes = file.Bytes();
    // 1086 = 78 header bytes + 8 entry bytes + 1000 record bytes; the entry's offset 0x56 is 86,
    // where the record begins.
    ASSERT_EQ(bytes.size(), 1086u);

    const std::vector<uint8_t> expected = {
        'A', 'l', 'a', 'r', 'm', 'S', 'o', 'u', 'n', 'd', '2', '0', '2', '6', '1', '2',  // 0
        '1', '0', '0', '4', '0', '0', '0', '0', '0', '0', '0', '0', '1', 0, 0, 0,        // 16
        0x00, 0x00, 0x00, 0x01,                                                          // 32 attributes, version
        0xE7, 0x3F, 0xD4, 0x40, 0xE7, 0x3F, 0xD4, 0x40,                                  // 36 created, modified
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                                  // 44 backup .. sortInfo
        's', 'm', 'f', 'r', 'S', 'm', 'M', 'd',                                          // 60 type, creator
        0, 0, 0, 0, 0, 0, 0, 0,                                                          // 68 seed, next list
        0x00, 0x01,                                                                      // 76 record count
        0x00, 0x00, 0x00, 0x56, 0x40, 0x00, 0x00, 0x00,                                  // 78 record entry
        'P', 'M', 'r', 'c', 0x26, 0x00, 'S', 'o', 'n', 'g'};                             // 86 record
    // Compares the first 96 bytes, from the header through the record's name "Song"; the payload
    // is checked by sampling below.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + expected.size()), expected);
    // Record byte 37 is the last byte of the name padding and byte 38 is the first SMF byte, so
    // the name field ends exactly where the payload starts.
    EXPECT_EQ(bytes[86 + 37], 0);
    EXPECT_EQ(bytes[86 + 38], 0xA5);
    EXPECT_EQ(bytes.back(), 0xA5);
    // ConvertedSize must predict the written length without writing anything.
    EXPECT_EQ(row.ConvertedSize(), bytes.size());
    // CreationDate is counted in seconds since 1904, matching the big-endian bytes at offset 36.
    EXPECT_EQ(row.CreationDate(), 3879720000u);
}

TEST_F(DatabaseWriterTest, WritesAWaveEntryWithItsCodesAndAdpcmHeaderByteForByte) {
    CMemoryFile source(test::DoorbellWave());
    CAudioRow wave;
    ASSERT_EQ(wave.LoadWave(source, "/sounds/Doorbell.wav"), kResultOk);
    wave.SetDatabaseName("AlarmSound2026121004000000002");
    CMemoryFile file;
    ASSERT_TRUE(wave.WriteDatabase(&file));
    const std::vector<uint8_t>& bytes = file.Bytes();
    ASSERT_EQ(bytes.size(), test::kDoorbellDatabaseHead.size() + test::kDoorbellAdpcmBytes);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 172), test::kDoorbellDatabaseHead);
    // The payload is only reachable between LockPayload and UnlockPayload, so the comparison runs
    // inside that pair.
    const uint8_t* adpcm = wave.Item()->LockPayload();
    EXPECT_TRUE(std::equal(bytes.begin() + 172, bytes.end(), adpcm));
    wave.Item()->UnlockPayload();
    EXPECT_EQ(wave.ConvertedSize(), bytes.size());
}

// The dates must come from UTC seconds, not local time: under Tokyo's offset the bytes stay those
// of kNow. Two writes of one row must also match exactly.
TEST_F(DatabaseWriterTest, DatesComeFromTheUtcClockWhateverTheTimeZone) {
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    CMemoryFile first, second;
    ASSERT_TRUE(row.WriteDatabase(&first));
    ASSERT_TRUE(row.WriteDatabase(&second));
    // TZ is restored before the expectations so that a failing check cannot leave the zone set for
    // later tests.
    unsetenv("TZ");
    tzset();
    EXPECT_EQ(std::vector<uint8_t>(first.Bytes().begin() + 36, first.Bytes().begin() + 44),
              (std::vector<uint8_t>{0xE7, 0x3F, 0xD4, 0x40, 0xE7, 0x3F, 0xD4, 0x40}));
    EXPECT_EQ(first.Bytes(), second.Bytes());
}

// The name field is 32 bytes and needs a terminating zero, so 32 characters are refused and 31 are
// accepted. The refusal happens before the first byte, which lets the same file take the second
// write.
TEST_F(DatabaseWriterTest, ThirtyTwoByteDatabaseNameIsRefusedBeforeAnyByteIsWritten) {
    row.SetDatabaseName(std::string(32, 'N'));
    CMemoryFile file;
    EXPECT_FALSE(row.WriteDatabase(&file));
    EXPECT_EQ(file.Length(), 0u);
    row.SetDatabaseName(std::string(31, 'N'));
    EXPECT_TRUE(row.WriteDatabase(&file));
}

// A row without an item fails to write, and so does a loaded row given no file. An empty row
// answers an empty name and a zero play time.
TEST_F(DatabaseWriterTest, RowWithoutAudioOrFileWritesNothing) {
    CAudioRow empty;
    CMemoryFile file;
    EXPECT_FALSE(empty.WriteDatabase(&file));
    EXPECT_EQ(file.Length(), 0u);
    EXPECT_FALSE(row.WriteDatabase(nullptr));
    EXPECT_EQ(empty.GetName(), "");
    EXPECT_EQ(empty.UpdatePlayTime(), 0u);
}

TEST_F(DatabaseWriterTest, WriteErrorsFailTheDatabase) {
    // Failure points fall before the header (0), inside the dates (40), at the record's start
    // (86), inside its name (100) and at the last of the 1086 bytes (1085). A failure at any of
    // them must fail the whole database.
    for (size_t failAfter : {0u, 40u, 86u, 100u, 1085u}) {
        CMemoryFile file;
        file.FailWritesAfter(failAfter);
        EXPECT_FALSE(row.WriteDatabase(&file)) << "failing after " << failAfter << " bytes";
    }
    // /dev/full takes the open but refuses every byte written, so it exercises a real device error
    // rather than the memory file's simulated one.
    auto full = CDiskFile::Open("/dev/full", CDiskFile::Mode::CreateWrite);
    ASSERT_NE(full, nullptr);
    EXPECT_FALSE(row.WriteDatabase(full.get()));
}

TEST_F(DatabaseWriterTest, ConvertedSizeEqualsTheLengthOfTheFileOnDisk) {
    const auto path = std::filesystem::temp_directory_path() / "tonaro-writer-test.pdb";
    {
        auto file = CDiskFile::Open(path.string(), CDiskFile::Mode::CreateWrite);
        ASSERT_NE(file, nullptr);
        ASSERT_TRUE(row.WriteDatabase(file.get()));
        // Closing is asserted so that buffered bytes reach the disk before file_size measures the
        // file.
        ASSERT_TRUE(file->Close());
    }
    EXPECT_EQ(std::filesystem::file_size(path), row.ConvertedSize());
    std::filesystem::remove(path);
}

// An installed SMF item gives the row the type "smfr", the creator "SmMd" and one record. SetName
// on the row is read back through GetName.
TEST_F(DatabaseWriterTest, LoadingSetsTheClassCodesAndRenamingReachesTheItem) {
    EXPECT_EQ(row.Class(), AudioClass::Smf);
    EXPECT_EQ(row.Type(), MakeFourCC("smfr"));
    EXPECT_EQ(row.Creator(), MakeFourCC("SmMd"));
    EXPECT_EQ(row.RecordCount(), 1);
    EXPECT_EQ(row.ConvertedSize(), 1086u);
    row.SetName("Wake up");
    EXPECT_EQ(row.GetName(), "Wake up");
}

// BaseNameOf cuts at the last '/' or '\\' and drops only the last extension. A leading dot does
// not count as one, so ".hidden" stays whole.
TEST(BaseNameTest, StripsDirectoryAndExtension) {
    EXPECT_EQ(BaseNameOf("/home/u/Songs/Morning.Call.mid"), "Morning.Call");
    EXPECT_EQ(BaseNameOf("C:\\Sounds\\bell.wav"), "bell");
    EXPECT_EQ(BaseNameOf("noext"), "noext");
    EXPECT_EQ(BaseNameOf("/x/.hidden"), ".hidden");
}

}  // namespace
}  // namespace tonaro
