#include "audio/Endian.h"
#include "audio/SmfItem.h"
#include "audio/WaveItem.h"
#include "palm/AudioRow.h"
#include "palm/SoundDatabaseReader.h"

namespace tonaro {

namespace {

// The payload is a whole format-0 file already carrying its Master Volume: it is kept as it is,
// only a record too large for one database of its own is cut as a loaded file would be.
int TakeSmfRecord(const SoundRecord& record, std::unique_ptr<CAudioItem>& out) {
    auto item = std::make_unique<CSmfItem>();
    CMemoryFile file(record.payload);
    if (const int result = item->Load(file); result != kResultOk) return result;
    const bool oversized = item->GetRecordSize() + kDatabaseHeaderBytes + kRecordEntryBytes > kMaxDatabaseBytes;
    if (oversized)
        if (const int result = item->FitToSize(kFitLimit); result != kResultOk) return result;
    if (const int result = item->CollectMasterVolume(); result != kResultOk) return result;
    out = std::move(item);
    return kResultOk;
}

int TakeWaveRecord(const SoundRecord& record, const WavePayloadInfo& wave, std::unique_ptr<CAudioItem>& out) {
    // The fmt chunk is read whole, its extra-size word too, so that the record is written again as it was.
    constexpr size_t kRiffHeaderBytes = 48, kExtraSizeOffset = 36;
    const AdpcmWaveFormat format{{wave.formatTag, wave.channels, wave.samplesPerSec, wave.avgBytesPerSec,
                                  wave.blockAlign, wave.bitsPerSample, GetLe16(&record.payload[kExtraSizeOffset])},
                                 wave.samplesPerBlock};
    auto item = std::make_unique<CWaveItem>();
    const uint8_t* data = record.payload.data() + kRiffHeaderBytes;
    if (const int result = item->LoadAdpcm(format, data, wave.dataSize); result != kResultOk) return result;
    if (item->GetRecordSize() + kDatabaseHeaderBytes + kRecordEntryBytes > kMaxDatabaseBytes)
        if (const int result = item->FitToSize(kFitLimit); result != kResultOk) return result;
    out = std::move(item);
    return kResultOk;
}

}  // namespace

int CAudioRow::LoadRecord(const SoundRecord& record, uint32_t recordIndex, const std::string& path) {
    std::unique_ptr<CAudioItem> item;
    const auto* wave = std::get_if<WavePayloadInfo>(&record.format);
    const int result = wave ? TakeWaveRecord(record, *wave, item) : TakeSmfRecord(record, item);
    if (result != kResultOk) return result;
    item->SetName(DecodeLegacy(record.name, CurrentLegacyCodePage()));
    item->SetRecordCode(record.code);
    InstallItem(std::move(item), wave ? AudioClass::Wave : AudioClass::Smf, path);
    sourceRecord_ = recordIndex;
    return kResultOk;
}

}  // namespace tonaro
