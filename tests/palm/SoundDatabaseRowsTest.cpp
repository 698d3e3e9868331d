/*
 * Writes sound database images to a temporary folder and loads them the way the user's files are
 * loaded, through LoadEntries and LoadEntry. Each record becomes a row whose name, class, type,
 * creator, volume, play time, source path and record index are checked. Writing that row's
 * database again must reproduce the record bytes after the 86-byte head. The last test checks the
 * reason and fault kind given for each refused image, and that no rows come back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/LegacyCodePage.h"
#include "audio/WaveItem.h"
#include "palm/AudioList.h"
#include "palm/DoorbellDatabase.h"
#include "palm/EntryLoader.h"
#include "palm/SoundDatabaseImage.h"
#include "palm/SoundDatabaseReader.h"

namespace tonaro {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::Database;
using test::DoorbellPayload;
using test::kBareTune;
using test::kLongName;
using test::kOwnVolume;
using test::kTune;
using test::Record;

class SoundDatabaseRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SelectLegacyCodePage(LegacyCodePage::Windows1252);
        // The folder name carries the process id, so separate test processes do not share it;
        // TearDown removes it with its contents.
        dir_ = fs::temp_directory_path() / ("tonaro-rows-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string WriteFile(const std::string& name, const Bytes& bytes) {
        const fs::path path = dir_ / name;
        // Binary mode keeps the image bytes unchanged on platforms that translate line ends.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        return path.string();
    }

    fs::path dir_;
};

// A backup of three sound records of another type: two MIDI, one WAVE, one named with all 31
// bytes. Each becomes a row as its source file would, and installs again with its record as it was.
TEST_F(SoundDatabaseRowsTest, EveryRecordOfABackupBecomesARowThatInstallsTheSameRecord) {
    // The backup's own type and creator are not a sound pair; the read still succeeds, and each
    // row's kind follows its record code.
    const std::vector<Bytes> records = {Record({"PMrc", "Morning", kBareTune}),
                                        Record({"PArc", "Doorbell", DoorbellPayload()}),
                                        Record({"PMrc", kLongName, kOwnVolume})};
    const Bytes image = Database("Bkup", "Usr1", records);

    SoundDatabase database;
    const SoundDatabaseRead read = ReadSoundDatabase(image, database);
    ASSERT_TRUE(read.Ok()) << read.reason;
    EXPECT_EQ(database.header.name, "Backup of sounds");
    ASSERT_EQ(database.records.size(), 3u);
    // 78 header bytes, three 8-byte list entries and 2 filler bytes come before the first record,
    // as the Database helper lays them out.
    EXPECT_EQ(database.records[1].offset, 78u + 24 + 2 + records[0].size());
    // The unique id is the last list-entry byte, which Database sets to the record's position plus
    // one.
    EXPECT_EQ(database.records[2].uniqueId, 3u);
    EXPECT_EQ(database.records[2].name, kLongName);
    EXPECT_TRUE(database.records[0].IsMidi());
    EXPECT_FALSE(database.records[1].IsMidi());

    const std::string path = WriteFile("backup.PDB", image);
    EntriesLoad load = LoadEntries(path);
    ASSERT_EQ(load.status, EntryLoadStatus::kLoaded);
    ASSERT_EQ(load.rows.size(), 3u);
    struct Expected {
        std::string name;
        AudioClass audioClass;
        const char* type;
        const char* creator;
        int volume;
        uint32_t playTime;
    };
    // The rows take the type and creator of their own kind, not the backup's. The bare tune still
    // shows volume 127, and the tune with its own Master Volume shows that value, 100.
    const Expected expected[] = {
        {"Morning", AudioClass::Smf, "smfr", "SmMd", 127, 2000},
        {"Doorbell", AudioClass::Wave, "PCMr", "SdAd", 0, 1000},  // 92 ms shows as the shortest time
        {kLongName, AudioClass::Smf, "smfr", "SmMd", 100, 500},
    };
    for (size_t i = 0; i < 3; ++i) {
        CAudioRow& row = *load.rows[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(row.GetName(), expected[i].name);
        EXPECT_EQ(row.Class(), expected[i].audioClass);
        const FourCC type = row.Type(), creator = row.Creator();
        EXPECT_EQ(std::string(type.begin(), type.end()), expected[i].type);
        EXPECT_EQ(std::string(creator.begin(), creator.end()), expected[i].creator);
        EXPECT_EQ(row.GetVolume(), expected[i].volume);
        EXPECT_EQ(row.PlayTime(), expected[i].playTime);
        EXPECT_EQ(row.SourcePath(), path);
        EXPECT_EQ(row.SourceRecord(), i);
        // A row written on its own is the 78-byte header and one 8-byte entry, with no filler
        // bytes, plus the record.
        EXPECT_EQ(row.ConvertedSize(), 86 + records[i].size());

        // A database name is set before writing. The written record must equal the source one byte
        // for byte: the code, the header length, the 31-byte name with no terminating zero, and
        // the payload.
        row.SetDatabaseName("AlarmSound2026121305000000001");
        CMemoryFile file;
        ASSERT_TRUE(row.WriteDatabase(&file));
        const Bytes written = file.Bytes();
        ASSERT_EQ(written.size(), row.ConvertedSize());
        EXPECT_EQ(Bytes(written.begin() + 86, written.end()), records[i]);
    }

    // The rows share their file but not their record: the list takes each once.
    CAudioList list;
    // The three rows come from one path but different record indexes, so each is added.
    for (auto& row : load.rows) EXPECT_EQ(list.Add(row), ListAddResult::kAdded);
    // Loading the file again gives a row that the list reports as already listed.
    std::unique_ptr<CAudioRow> again = LoadEntry(path).row;
    EXPECT_EQ(list.Add(again), ListAddResult::kAlreadyListed);
}

// A record of a WAVE database keeps its ADPCM until it is adjusted, and its PCM is that ADPCM
// decoded, so that the adjustments start from what is heard.
TEST_F(SoundDatabaseRowsTest, AWaveRecordKeepsItsAdpcmAndDecodesItForTheAdjustments) {
    const Bytes payload = DoorbellPayload();
    CAudioRow row;
    SoundDatabase database;
    // Reading an image and then LoadRecord with record index 0 builds the row without going
    // through LoadEntries.
    ASSERT_TRUE(ReadSoundDatabase(Database("PCMr", "SdAd", {Record({"PArc", "Doorbell", payload})}), database).Ok());
    ASSERT_EQ(row.LoadRecord(database.records[0], 0, "/x/Doorbell.PDB"), kResultOk);
    auto* wave = dynamic_cast<CWaveItem*>(row.Item());
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->GetFileRate(), 22050u);
    EXPECT_EQ(wave->GetPcmFormat().bitsPerSample, 16);
    // 2 bytes per 16-bit sample × 2 channels × 2 blocks × 1017 frames gives 8136 bytes of decoded
    // PCM.
    EXPECT_EQ(wave->GetPcmSize(), 2u * 2 * 2 * 1017);  // two blocks of 1017 stereo frames
    // The ADPCM after the 48-byte RIFF header is what the item still holds, unchanged by decoding.
    EXPECT_EQ(Bytes(payload.begin() + 48, payload.end()), test::PayloadOf(*wave));
}

// What the user is told about a .PDB file that gives no rows, and that nothing of it is added.
TEST_F(SoundDatabaseRowsTest, FilesThatAreNoSoundDatabaseGiveTheReasonTheUserSees) {
    const Bytes tune = Record({"PMrc", "Morning", kTune});
    const Bytes bell = Record({"PArc", "Doorbell", DoorbellPayload()});
    // Dropping the last 100 bytes cuts into the second record, the Doorbell, whose WAVE data then
    // shows 1948 of 2048 bytes.
    Bytes cutBackup = Database("Bkup", "Usr1", {tune, bell});
    cutBackup.resize(cutBackup.size() - 100);
    const Bytes song = Database("smfr", "SmMd", {tune});
    Bytes cutSong = song;
    // Dropping 3 bytes leaves the MIDI track running past the end of the record.
    cutSong.resize(cutSong.size() - 3);
    struct Case {
        std::string name;
        Bytes image;
        std::string reason;
        SoundDatabaseFault fault;
    };
    // Faults in the second of two records get a "record 2:" prefix, while the single-record cases
    // give no prefix. "Record past the end" keeps only the first 86 bytes of an image whose record
    // starts at 88.
    const Case cases[] = {
        {"address book", Database("DATA", "addr", {Record({"Jane", "", Bytes(40, 'x')})}),
         "not a sound database (type 'DATA', creator 'addr')", SoundDatabaseFault::kNotSoundDatabase},
        {"a sound type with the other's creator", Database("smfr", "SdAd", {tune}),
         "not a sound database (type 'smfr', creator 'SdAd')", SoundDatabaseFault::kNotSoundDatabase},
        {"record code neither", Database("smfr", "SmMd", {Record({"PXrc", "Morning", kTune})}),
         "record code 'PXrc' is neither 'PMrc' nor 'PArc'", SoundDatabaseFault::kUnknownRecordCode},
        {"record code neither, second of two", Database("Bkup", "Usr1", {tune, Record({"pmrc", "x", kTune})}),
         "record 2: record code 'pmrc' is neither 'PMrc' nor 'PArc'", SoundDatabaseFault::kUnknownRecordCode},
        {"record code of the other kind", Database("PCMr", "SdAd", {tune}),
         "record code 'PMrc' does not belong to type 'PCMr'", SoundDatabaseFault::kUnknownRecordCode},
        {"truncated WAVE record", cutBackup, "record 2: the WAVE data size 2048 does not match the 1948 bytes present",
         SoundDatabaseFault::kTruncatedRecord},
        {"truncated MIDI record", cutSong, "the record is cut short: its MIDI track ends at byte 52 of 49",
         SoundDatabaseFault::kTruncatedRecord},
        {"record past the end", Bytes(song.begin(), song.begin() + 86),
         "record offset 88 is past the file's end at 86 bytes", SoundDatabaseFault::kTruncatedRecord},
        {"header length 37", Database("smfr", "SmMd", {Record({"PMrc", "Morning", kTune, 37})}),
         "record header length 37 is not 38", SoundDatabaseFault::kHeaderLength},
        {"header length 0", Database("Bkup", "Usr1", {tune, Record({"PArc", "Bell", DoorbellPayload(), 0})}),
         "record 2: record header length 0 is not 38", SoundDatabaseFault::kHeaderLength},
        {"no record", Database("PCMr", "SdAd", {}), "the database holds no record", SoundDatabaseFault::kNoRecords},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case overwrites the same file name; the .pdb extension makes LoadEntries try it as
        // a sound database.
        const EntriesLoad load = LoadEntries(WriteFile("refused.pdb", c.image));
        EXPECT_EQ(load.status, EntryLoadStatus::kNotSoundDatabase);
        EXPECT_TRUE(load.rows.empty());
        EXPECT_EQ(ReadFailureReason(load), c.reason);
        EXPECT_EQ(load.fault, c.fault);
    }
    // A file of another extension is still taken for a MIDI or WAVE file only.
    EXPECT_EQ(LoadEntries(WriteFile("song.mid", Database("smfr", "SmMd", {tune}))).status,
              EntryLoadStatus::kUnsupported);
}

}  // namespace
}  // namespace tonaro
