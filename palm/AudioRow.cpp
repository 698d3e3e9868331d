/*
 * Builds a list row from a sound and writes it as a one-record Palm database. The load methods fit
 * the sound into a wave item, name it after the file, and pass it to InstallItem. InstallItem
 * resets the row's source, class codes and record count, then recomputes its size and play time.
 * WriteDatabase writes the big-endian header, one entry per record and the item's record, stamping
 * both dates from the settable clock.
 */
#include "palm/AudioRow.h"

#include <array>
#include <atomic>
#include <cstring>

#include "audio/Endian.h"
#include "audio/WaveItem.h"

namespace tonaro {

namespace {

// This attribute byte is written into every record entry.
constexpr uint8_t kRecordAttributesDirty = 0x40;
// The name must stay shorter than this field so that at least one zero byte follows it in the
// header.
constexpr size_t kDatabaseNameField = 32;

// Atomic, so SetClock and a database write on different threads do not race; null means system
// time.
std::atomic<CAudioRow::Clock> g_clock{nullptr};

uint32_t PalmNow() {
    const CAudioRow::Clock clock = g_clock.load();
    const std::time_t now = clock ? clock() : std::time(nullptr);
    // Unix seconds shifted by kPalmEpochOffset and truncated to 32 bits.
    return uint32_t(uint64_t(now) + kPalmEpochOffset);
}

struct ClassCodes {
    FourCC type;
    FourCC creator;
};

// Smf gets "smfr"/"SmMd", and every other class, None included, gets the wave codes.
ClassCodes CodesOf(AudioClass audioClass) {
    return audioClass == AudioClass::Smf ? ClassCodes{MakeFourCC("smfr"), MakeFourCC("SmMd")}
                                         : ClassCodes{MakeFourCC("PCMr"), MakeFourCC("SdAd")};
}

}  // namespace

void CAudioRow::SetClock(Clock clock) { g_clock.store(clock); }

std::string BaseNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    std::string title = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = title.find_last_of('.');
    // Handles both slash kinds. "C:\music\Alarm.mid" gives "Alarm" and "a.b.c" gives "a.b", while
    // a leading dot is kept, so ".hidden" stays ".hidden".
    if (dot != std::string::npos && dot > 0) title.resize(dot);
    return title;
}

void CAudioRow::InstallItem(std::unique_ptr<CAudioItem> item, AudioClass audioClass, const std::string& path) {
    item_ = std::move(item);
    // Any earlier database name and source record are dropped along with the old item.
    databaseName_.clear();
    sourcePath_ = path;
    sourceRecord_.reset();
    class_ = audioClass;
    recordCount_ = 1;
    const ClassCodes codes = CodesOf(audioClass);
    type_ = codes.type;
    creator_ = codes.creator;
    UpdateConvertedSize();
    UpdatePlayTime();
}

int CAudioRow::LoadWave(CFile& file, const std::string& path) {
    // Rewound, so loading reads from the start whatever the file's position.
    file.Seek(0);
    auto item = std::make_unique<CWaveItem>();
    // Encodes only the blocks that fit the database.
    if (const int result = item->LoadToFit(file, kDatabaseSizeRule); result != kResultOk) return result;
    item->SetName(BaseNameOf(path));
    item->SetRecordCode(MakeFourCC("PArc"));
    InstallItem(std::move(item), AudioClass::Wave, path);
    return kResultOk;
}

int CAudioRow::LoadDecoded(const DecodedSound& sound, const std::string& path) {
    auto item = std::make_unique<CWaveItem>();
    if (const int result = item->LoadDecodedToFit(sound, kDatabaseSizeRule); result != kResultOk) return result;
    item->SetName(BaseNameOf(path));
    item->SetRecordCode(MakeFourCC("PArc"));
    InstallItem(std::move(item), AudioClass::Wave, path);
    return kResultOk;
}

bool CAudioRow::WriteDatabase(CFile* file) {
    if (class_ == AudioClass::None || !item_ || !file) return false;
    if (!file->Seek(0)) return false;
    // A 32-byte name would leave no terminating zero in the field.
    if (databaseName_.size() >= kDatabaseNameField) return false;

    // Both dates are stamped at each write, and the backup date is zeroed; the members keep the
    // values written.
    creationDate_ = modificationDate_ = PalmNow();
    lastBackupDate_ = 0;

    // Zero-initialised, so the name's padding and any unset bytes are written as zeros.
    std::array<uint8_t, kDatabaseHeaderBytes> header{};
    std::memcpy(header.data(), databaseName_.data(), databaseName_.size());
    PutBe16(&header[32], attributes_);
    PutBe16(&header[34], version_);
    PutBe32(&header[36], creationDate_);
    PutBe32(&header[40], modificationDate_);
    PutBe32(&header[44], lastBackupDate_);
    PutBe32(&header[48], modificationNumber_);
    PutBe32(&header[52], appInfoId_);
    PutBe32(&header[56], sortInfoId_);
    std::memcpy(&header[60], type_.data(), 4);
    std::memcpy(&header[64], creator_.data(), 4);
    PutBe32(&header[68], uniqueIdSeed_);
    PutBe32(&header[72], nextRecordListId_);
    PutBe16(&header[76], recordCount_);
    // Write results are not checked one by one; HasFailed at the end catches any failure.
    file->Write(header.data(), header.size());

    // Every entry points to the same offset, just past the entry list; with the single record
    // InstallItem sets up, that is where the record lands.
    const uint32_t dataOffset = kDatabaseHeaderBytes + kRecordEntryBytes * recordCount_;
    for (uint32_t index = 0; index < recordCount_; ++index) {
        std::array<uint8_t, kRecordEntryBytes> entry{};
        PutBe32(&entry[0], dataOffset);
        entry[4] = kRecordAttributesDirty;
        // Each record's unique ID is its index in three big-endian bytes, so the first record's ID
        // is 0.
        entry[5] = uint8_t(index >> 16);
        entry[6] = uint8_t(index >> 8);
        entry[7] = uint8_t(index);
        file->Write(entry.data(), entry.size());
    }

    const bool recordWritten = item_->WriteRecord(file) == kResultOk;
    // A failed write anywhere (a full disk) fails the whole database, never a short file reported as written.
    return recordWritten && file->Flush() && !file->HasFailed();
}

void CAudioRow::SetDatabaseName(const std::string& name) {
    databaseName_ = name;
    UpdateConvertedSize();
}

uint32_t CAudioRow::UpdateConvertedSize() {
    // Header plus one entry per record plus the item's record; with no item, only the header and
    // entries.
    convertedSize_ = kDatabaseHeaderBytes + kRecordEntryBytes * recordCount_ + (item_ ? item_->GetRecordSize() : 0);
    return convertedSize_;
}

uint32_t CAudioRow::UpdatePlayTime() {
    // Without an item, 0 is returned and playTime_ is left as it was.
    if (!item_) return 0;
    playTime_ = item_->GetPlayTime();
    return playTime_;
}

}  // namespace tonaro
