/*
 * Google Tests of audio items and their helpers. CSmfItem and CWaveItem write a 38-byte record
 * header: a four-byte code, the bytes 38 and 0, a 31-byte name field and a reserved byte. The name
 * is encoded in whichever legacy code page was last selected, and it is cut to fit the field.
 * Further tests cover record sizes, writing without a payload, copy assignment, refused
 * allocations, and how TakeOutput moves the output of one wave item to another. CByteBlock lock
 * counting and MulDiv's rounding and overflow result are tested separately.
 */
#include <gtest/gtest.h>

#include <vector>

#include "audio/ByteBlock.h"
#include "audio/LegacyCodePage.h"
#include "audio/MulDiv.h"
#include "audio/SmfItem.h"
#include "audio/WaveItem.h"

namespace tonaro {
namespace {

// The code and name block are written to an in-memory file, so the test can compare exact header
// bytes without writing a whole record.
std::vector<uint8_t> RecordHeaderOf(CAudioItem& item) {
    CMemoryFile file;
    item.WriteRecordCode(file);
    item.WriteNameBlock(file);
    return file.Bytes();
}

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

class AudioItemTest : public ::testing::Test {
protected:
    // The code page is selected globally, so each test starts from Windows-1252 even after an
    // earlier test switched to Shift_JIS.
    void SetUp() override { SelectLegacyCodePage(LegacyCodePage::Windows1252); }
};

TEST_F(AudioItemTest, NewItemWritesSpacesAsCodeAndAnEmptyName) {
    CSmfItem item;
    // A new item writes four spaces as its code, then 38 and 0, then zeros up to the 38-byte
    // header length.
    std::vector<uint8_t> expected = {' ', ' ', ' ', ' ', 38, 0};
    expected.resize(38, 0);
    EXPECT_EQ(RecordHeaderOf(item), expected);
}

TEST_F(AudioItemTest, NameFieldIsZeroPaddedOrFilledWithoutTerminator) {
    struct Case {
        std::string name;
        std::string stored;
    };
    // Names up to 31 bytes are stored whole; a 40-byte name keeps its first 31 bytes, which then
    // fill the field with no zero terminator.
    const std::vector<Case> cases = {
        {"Alarm", "Alarm"},
        {"abcdefghijklmnopqrstuvwxyz01234", "abcdefghijklmnopqrstuvwxyz01234"},           // 31 bytes
        {"abcdefghijklmnopqrstuvwxyz0123456789ABCD", "abcdefghijklmnopqrstuvwxyz01234"},  // 40 bytes
    };
    for (const auto& c : cases) {
        CSmfItem item;
        item.SetRecordCode(MakeFourCC("PMrc"));
        item.SetName(c.name);
        EXPECT_EQ(item.GetName(), c.stored);
        std::vector<uint8_t> expected = {'P', 'M', 'r', 'c', 0x26, 0x00};
        for (char ch : c.stored) expected.push_back(uint8_t(ch));
        // Zeros pad the name field to byte 37, and one more zero is the reserved byte, for 38
        // bytes in all.
        expected.resize(37, 0);
        expected.push_back(0);  // reserved byte B
        EXPECT_EQ(RecordHeaderOf(item), expected) << c.name;
    }
}

TEST_F(AudioItemTest, ShiftJisNameIsCutBeforeADoubleByteCharacter) {
    SelectLegacyCodePage(LegacyCodePage::ShiftJis);
    CSmfItem item;
    const std::string thirty(30, 'a');
    // Thirty 'a' bytes plus a two-byte character would need 32 bytes, so the whole character is
    // dropped rather than half of it.
    item.SetName(thirty + "\u3042");  // HIRAGANA A: 0x82 0xA0, bytes 31 and 32
    EXPECT_EQ(item.GetName(), thirty);

    // Here 29 plus 2 bytes equals 31 exactly, so both bytes land at header offsets 35 and 36, and
    // offset 37 stays the zero reserved byte.
    item.SetName(std::string(29, 'a') + "\u3042");  // fits exactly: 29 + 2 bytes
    const auto header = RecordHeaderOf(item);
    EXPECT_EQ(header[6 + 29], 0x82);
    EXPECT_EQ(header[6 + 30], 0xA0);
    EXPECT_EQ(header[37], 0);
}

TEST_F(AudioItemTest, CharactersTheCodePageLacksBecomeQuestionMarks) {
    CSmfItem item;
    item.SetName("caf\u00e9 \u3042");
    const auto header = RecordHeaderOf(item);
    // In Windows-1252, é becomes the single byte 0xE9 and the Hiragana character becomes '?', so
    // header bytes 6 to 11 hold six bytes.
    EXPECT_EQ(std::vector<uint8_t>(header.begin() + 6, header.begin() + 12), Bytes("caf\xe9 ?"));
    // The name reads as it is written; the name as given waits for another code page.
    EXPECT_EQ(item.GetName(), "caf\u00e9 ?");
    EXPECT_EQ(item.GivenName(), "caf\u00e9 \u3042");
    SelectLegacyCodePage(LegacyCodePage::ShiftJis);
    // RefitName encodes the remembered given name again in the new code page: é now becomes '?',
    // while the Hiragana character is encoded and starts with 0x82 at name offset 5.
    item.RefitName();
    EXPECT_EQ(item.GetName(), "caf? \u3042");
    EXPECT_EQ(RecordHeaderOf(item)[6 + 5], 0x82);
}

// Each missing character is one "?" byte, and the 31 bytes count them so.
TEST_F(AudioItemTest, QuestionMarksCountOneByteEachInTheCut) {
    CSmfItem item;
    item.SetName("\u30a2\u30e9\u30fc\u30e0" + std::string(40, 'x'));
    // The four katakana become four '?' bytes, which leaves 27 of the 'x' bytes to fill the
    // 31-byte field.
    EXPECT_EQ(item.GetName(), "????" + std::string(27, 'x'));
}

TEST_F(AudioItemTest, RecordSizeCountsHeaderAndPayload) {
    const std::vector<uint8_t> thousand(1000, 0x55);
    CSmfItem smf;
    ASSERT_TRUE(smf.SetSmfBytes(thousand.data(), 1000));
    // An SMF record is the 38-byte header plus its payload: 38 + 1000 = 1038. A wave record with
    // the same payload adds 86 bytes.
    EXPECT_EQ(smf.GetRecordSize(), 1038u);
    CWaveItem wave;
    ASSERT_TRUE(wave.SetAdpcm({}, thousand.data(), 1000));
    EXPECT_EQ(wave.GetRecordSize(), 1086u);
}

TEST_F(AudioItemTest, WritingWithoutPayloadFailsAndWritesNothing) {
    CMemoryFile file;
    CSmfItem smf;
    EXPECT_EQ(smf.WriteRecord(&file), kResultFailed);
    CWaveItem wave;
    EXPECT_EQ(wave.WriteRecord(&file), kResultFailed);
    // Both items report kResultFailed, and the file stays empty.
    EXPECT_EQ(file.Length(), 0u);
}

TEST_F(AudioItemTest, SmfCopyAssignmentCopiesEverything) {
    const std::vector<uint8_t> payload = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
    CSmfItem source;
    source.SetName("Song");
    source.SetRecordCode(MakeFourCC("PMrc"));
    source.SetShortened(1);
    ASSERT_TRUE(source.SetSmfBytes(payload.data(), uint32_t(payload.size())));

    CSmfItem copy;
    copy = source;
    EXPECT_EQ(copy.GetName(), "Song");
    EXPECT_EQ(copy.GetRecordCode(), MakeFourCC("PMrc"));
    EXPECT_EQ(copy.IsShortened(), 1);
    CMemoryFile a, b;
    source.WriteRecord(&a);
    copy.WriteRecord(&b);
    EXPECT_EQ(a.Bytes(), b.Bytes());
}

// Used as the allocation gate, this refuses every request whatever its size.
bool RefuseAll(size_t) { return false; }

// Every CByteBlock allocation fails while an instance is in scope, until the destructor sets the
// gate to nullptr.
class AllocationsFail {
public:
    AllocationsFail() { CByteBlock::SetAllocationGate(RefuseAll); }
    ~AllocationsFail() { CByteBlock::SetAllocationGate(nullptr); }
};

TEST_F(AudioItemTest, RunningOutOfMemoryKeepsWhatTheTargetHad) {
    const std::vector<uint8_t> mine = {1, 2, 3}, theirs = {9, 9, 9, 9};
    CSmfItem smfTarget, smfSource;
    ASSERT_TRUE(smfTarget.SetSmfBytes(mine.data(), 3));
    ASSERT_TRUE(smfSource.SetSmfBytes(theirs.data(), 4));
    CWaveItem waveTarget, waveSource;
    ASSERT_TRUE(waveTarget.SetPcm({}, mine.data(), 3) && waveTarget.SetAdpcm({}, mine.data(), 3));
    ASSERT_TRUE(waveSource.SetPcm({}, theirs.data(), 4) && waveSource.SetAdpcm({}, theirs.data(), 4));
    {
        AllocationsFail failing;
        // With allocations refused, each assignment and take fails, so the targets keep their own
        // three bytes rather than the source's four.
        smfTarget = smfSource;
        waveTarget = waveSource;
        EXPECT_FALSE(waveTarget.TakePcm(&waveSource));
        EXPECT_FALSE(waveTarget.TakeOutput(&waveSource));
    }
    EXPECT_EQ(smfTarget.GetPayloadSize(), 3u);
    EXPECT_EQ(waveTarget.GetPayloadSize(), 3u);
    EXPECT_EQ(waveTarget.GetPcmSize(), 3u);
}

TEST_F(AudioItemTest, TakeOutputCopiesGainAndShortenedButNeverThePcm) {
    const std::vector<uint8_t> filePcm(400, 7), workPcm(100, 1), workAdpcm(256, 3);
    WaveFormat fileFormat{kWaveFormatPcm, 1, 44100, 88200, 2, 16, 0};
    WaveFormat workFormat{kWaveFormatPcm, 1, 11025, 22050, 2, 16, 0};
    AdpcmWaveFormat output{{kWaveFormatImaAdpcm, 1, 11025, 5588, 256, 4, 2}, 505};

    CWaveItem listed, working;
    ASSERT_TRUE(listed.SetPcm(fileFormat, filePcm.data(), uint32_t(filePcm.size())));
    ASSERT_TRUE(working.SetPcm(workFormat, workPcm.data(), uint32_t(workPcm.size())));
    ASSERT_TRUE(working.SetAdpcm(output, workAdpcm.data(), uint32_t(workAdpcm.size())));
    working.SetShortened(1);

    // TakeOutput copies the output format, the 256-byte ADPCM payload and the shortened flag,
    // while the listed item keeps its own 44100 Hz format and 400 PCM bytes.
    ASSERT_TRUE(listed.TakeOutput(&working));
    EXPECT_EQ(listed.GetOutputFormat(), output);
    EXPECT_EQ(listed.GetPayloadSize(), 256u);
    EXPECT_EQ(listed.IsShortened(), 1);
    EXPECT_EQ(listed.GetPcmFormat(), fileFormat);
    EXPECT_EQ(listed.GetPcmSize(), 400u);
    // A null source, or a source without PCM, is refused.
    EXPECT_FALSE(listed.TakeOutput(nullptr));
    CWaveItem empty;
    EXPECT_FALSE(listed.TakePcm(&empty));
}

TEST(ByteBlockTest, LocksAreCountedAndBlocksStartZeroed) {
    CByteBlock block = CByteBlock::Allocate(16);
    ASSERT_TRUE(block.IsAllocated());
    {
        // The lock raises the block's lock count to 1 for its scope and sets it back to 0 when
        // destroyed; a newly allocated block reads as all zeros.
        CBlockLock lock(block);
        EXPECT_EQ(block.LockCount(), 1);
        for (size_t i = 0; i < 16; ++i) EXPECT_EQ(lock.data()[i], 0);
    }
    EXPECT_EQ(block.LockCount(), 0);
    CByteBlock none;
    // A default-constructed block has no storage, so Lock returns nullptr.
    EXPECT_EQ(none.Lock(), nullptr);
}

TEST(MulDivTest, RoundsToNearestAndReportsOverflowAsMinusOne) {
    struct Case {
        int32_t a, b, c, expected;
    };
    // Results round to the nearest integer, with halves away from zero: 10 * 3 / 4 = 7.5 gives 8,
    // and -7.5 gives -8. The 2.4e11 product of 480000 and 500000 exceeds 32 bits but divides to
    // 500000000, so the middle step is held wider. Division by zero, or a quotient above
    // INT32_MAX, returns -1, while INT32_MIN * 1 / 1 comes back unchanged.
    for (const Case& c : std::vector<Case>{{10, 3, 4, 8},
                                           {-10, 3, 4, -8},
                                           {10, 3, -4, -8},
                                           {7, 1, 2, 4},
                                           {5, 1, 3, 2},
                                           {480000, 500000, 480, 500000000},
                                           {1, 1, 0, -1},
                                           {0x7FFFFFFF, 2, 1, -1},
                                           {INT32_MIN, 1, 1, INT32_MIN}}) {
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
    }
}

}  // namespace
}  // namespace tonaro
