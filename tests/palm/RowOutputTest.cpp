// Rows taken out of the list and put back, and an adjusted row given its former sound back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/File.h"
#include "audio/ResultCode.h"
#include "audio/SmfItem.h"
#include "audio/WaveItem.h"
#include "audio/WaveTestFiles.h"
#include "palm/AudioList.h"
#include "palm/EntryAdjustment.h"
#include "palm/RowOutput.h"

namespace tonaro {
namespace {

std::unique_ptr<CAudioRow> SongRow(const std::string& name, std::vector<uint8_t> song) {
    auto item = std::make_unique<CSmfItem>();
    item->SetSmfBytes(song.data(), uint32_t(song.size()));
    item->SetName(name);
    auto row = std::make_unique<CAudioRow>();
    row->InstallItem(std::move(item), AudioClass::Smf, "/songs/" + name + ".mid");
    return row;
}

// A format-0 file of one note.
std::unique_ptr<CAudioRow> LoadedSong() {
    const std::vector<uint8_t> track = {0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00};
    std::vector<uint8_t> smf = {'M', 'T', 'h', 'd', 0,   0,   0,   6, 0, 0, 0,
                                1,   0,   96,  'M', 'T', 'r', 'k', 0, 0, 0, uint8_t(track.size())};
    smf.insert(smf.end(), track.begin(), track.end());
    CMemoryFile file(smf);
    auto row = std::make_unique<CAudioRow>();
    EXPECT_EQ(row->LoadSmf(file, "/songs/Song.mid"), kResultOk);
    return row;
}

std::unique_ptr<CAudioRow> WaveRow() {
    const test::FmtFields fields = test::PcmFields(1, 22050, 16);
    test::Bytes samples(size_t(fields.avgBytes));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = uint8_t(i * 13 + i / 512);
    CMemoryFile file(test::PcmWave(fields, samples));
    auto row = std::make_unique<CAudioRow>();
    EXPECT_EQ(row->LoadWave(file, "/sounds/Tone.wav"), kResultOk);
    return row;
}

std::vector<uint8_t> Payload(const CAudioRow& row) {
    CMemoryFile file;
    EXPECT_EQ(row.Item()->WritePayload(file), kResultOk);
    return file.Bytes();
}

// Where a WAVE row's kept part starts; none for a MIDI row.
uint32_t KeptStart(const CAudioRow& row) {
    const auto* wave = dynamic_cast<const CWaveItem*>(row.Item());
    return wave ? wave->GetKeptStart() : 0;
}

TEST(AudioListTakeInsert, RowsTakenOutComeBackInTheirPlacesWithTheirChecks) {
    CAudioList list;
    for (const char* name : {"a", "b", "c", "d"}) {
        auto row = SongRow(name, std::vector<uint8_t>(10, 0));
        ASSERT_EQ(list.Add(row), ListAddResult::kAdded);
    }
    list.SetChecked(2, false);
    const CAudioRow* c = list.Row(2);
    std::vector<std::unique_ptr<CAudioRow>> taken = list.Take(1, 2);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[1].get(), c);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.IndexOf(c), -1);
    EXPECT_TRUE(list.Take(1, 5).empty());
    list.Insert(1, std::move(taken[0]), true);
    list.Insert(2, std::move(taken[1]), false);
    EXPECT_EQ(list.IndexOf(c), 2);
    EXPECT_FALSE(list.IsChecked(2));
    EXPECT_EQ(list.Row(3)->GetName(), "d");
    // Beyond the end means at the end.
    list.Insert(99, SongRow("e", std::vector<uint8_t>(10, 0)), true);
    EXPECT_EQ(list.Row(4)->GetName(), "e");
}

TEST(RowOutput, AnAdjustedRowGetsItsFormerBytesKeptPartSizeAndPlayTimeBackWithItsCurrentName) {
    const struct {
        const char* kind;
        std::unique_ptr<CAudioRow> row;
        RowAdjustment adjustment;
    } kRows[] = {
        {"wave", WaveRow(), {8000, 6}},
        {"song", LoadedSong(), {{}, 40}},
        {"wave, kept part moved", WaveRow(), {{}, {}, 0.5}},
    };
    for (const auto& r : kRows) {
        SCOPED_TRACE(r.kind);
        CAudioRow& row = *r.row;
        const std::vector<uint8_t> payload = Payload(row);
        const uint32_t size = row.ConvertedSize();
        const uint32_t playTime = row.PlayTime();
        const int volume = row.GetVolume();
        const uint32_t keptStart = KeptStart(row);
        const CRowOutput before(row);
        ASSERT_EQ(AdjustRow(row, r.adjustment), AdjustRowResult::kDone);
        ASSERT_NE(Payload(row), payload);
        const std::vector<uint8_t> adjusted = Payload(row);
        const uint32_t adjustedStart = KeptStart(row);
        const CRowOutput after(row);
        row.SetName("Renamed");

        ASSERT_TRUE(before.RestoreTo(row));
        EXPECT_EQ(Payload(row), payload);
        EXPECT_EQ(row.ConvertedSize(), size);
        EXPECT_EQ(row.PlayTime(), playTime);
        EXPECT_EQ(row.GetVolume(), volume);
        EXPECT_EQ(row.GetName(), "Renamed");
        EXPECT_EQ(KeptStart(row), keptStart);
        ASSERT_TRUE(after.RestoreTo(row));
        EXPECT_EQ(Payload(row), adjusted);
        EXPECT_EQ(KeptStart(row), adjustedStart);
    }
    // An output goes back only to a row of its own class.
    EXPECT_EQ(KeptStart(*kRows[2].row), 11025u);
    EXPECT_FALSE(CRowOutput(*kRows[0].row).RestoreTo(*kRows[1].row));
    EXPECT_FALSE(CRowOutput(*kRows[1].row).RestoreTo(*kRows[0].row));
}

}  // namespace
}  // namespace tonaro
