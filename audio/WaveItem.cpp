/*
 * Copies, writes and replaces the sound blocks an entry holds. Assignment and the Take methods
 * move data between items: they copy the PCM and ADPCM bytes but share the whole sound, which is
 * never changed. ReplacePcm clears the gain clip marks whenever it installs new PCM, so those
 * marks always describe the PCM now held.
 */
#include "audio/WaveItem.h"

namespace tonaro {

namespace {
// The RIFF and WAVE tags, the fmt chunk with its 20 format bytes and the data chunk header: 12 +
// 28 + 8 bytes, as WritePayload writes them.
constexpr uint32_t kRiffHeaderBytes = 48;
}

CWaveItem& CWaveItem::operator=(const CWaveItem& other) {
    if (this == &other) return *this;
    CopyRecordHeader(other);
    // When `other` lacks either block, only the record header is taken and this item keeps its own
    // sound.
    if (!other.pcm_.IsAllocated() || !other.adpcm_.IsAllocated()) return *this;
    // Both copies are obtained before the old blocks go, so running out of memory keeps what we had.
    CByteBlock adpcm = CByteBlock::CopyOf(other.adpcm_.Data(), other.adpcmSize_);
    CByteBlock pcm = CByteBlock::CopyOf(other.pcm_.Data(), other.pcmSize_);
    // A failed copy leaves the old blocks and fields in place, with only the header taken.
    if (!adpcm.IsAllocated() || !pcm.IsAllocated()) return *this;
    adpcm_ = std::move(adpcm);
    adpcmSize_ = other.adpcmSize_;
    pcm_ = std::move(pcm);
    pcmSize_ = other.pcmSize_;
    pcmFormat_ = other.pcmFormat_;
    outputFormat_ = other.outputFormat_;
    fileRate_ = other.fileRate_;
    volume_ = other.volume_;
    shortened_ = other.shortened_;
    gainClips_ = other.gainClips_;
    outputClips_ = other.outputClips_;
    // Shared rather than copied, since the whole sound is never changed once made.
    whole_ = other.whole_;
    wholeFormat_ = other.wholeFormat_;
    keptStart_ = other.keptStart_;
    origin_ = other.origin_;
    return *this;
}

int CWaveItem::WriteRecord(CFile* file) {
    if (!adpcm_.IsAllocated()) return kResultFailed;
    // The ADPCM check comes first, so an item with nothing to write fails even when no file is
    // given.
    if (!file) return kResultNoInput;
    WriteRecordCode(*file);
    WriteNameBlock(*file);
    return WritePayload(*file);
}

void CWaveItem::FreeData() {
    adpcm_.Free();
    adpcmSize_ = 0;
    pcm_.Free();
    pcmSize_ = 0;
    whole_.reset();
    keptStart_ = 0;
    // The clip marks are emptied together with the blocks they refer to.
    gainClips_.Reset(0);
    outputClips_.Reset(0);
}

uint32_t CWaveItem::GetRecordSize() const {
    // The record header, the 48-byte RIFF header that WritePayload writes, then the ADPCM bytes.
    return kRecordHeaderLength + kRiffHeaderBytes + adpcmSize_;
}

bool CWaveItem::TakeOutput(const CWaveItem* other) {
    if (!other || !other->adpcm_.IsAllocated()) return false;
    // The listed PCM follows the kept part that the output was encoded from.
    if (whole_ && other->whole_ == whole_ && other->keptStart_ != keptStart_ &&
        SetKeptStart(other->keptStart_) != kResultOk)
        return false;
    // When moving the kept start fails, the method returns above before any output is taken.
    if (!SetAdpcm(other->outputFormat_, other->adpcm_.Data(), other->adpcmSize_)) return false;
    volume_ = other->volume_;
    shortened_ = other->shortened_;
    outputClips_ = other->outputClips_;
    return true;
}

bool CWaveItem::TakePcm(const CWaveItem* other) {
    if (!other || !other->pcm_.IsAllocated()) return false;
    if (!SetPcm(other->pcmFormat_, other->pcm_.Data(), other->pcmSize_)) return false;
    whole_ = other->whole_;
    wholeFormat_ = other->wholeFormat_;
    keptStart_ = other->keptStart_;
    origin_ = other->origin_;
    return true;
}

bool CWaveItem::SetPcm(const WaveFormat& format, const uint8_t* data, uint32_t size) {
    CByteBlock block = CByteBlock::CopyOf(data, size);
    if (!block.IsAllocated()) return false;
    ReplacePcm(std::move(block), size, format);
    return true;
}

void CWaveItem::ReplacePcm(CByteBlock block, uint32_t size, const WaveFormat& format) {
    pcm_ = std::move(block);
    pcmSize_ = size;
    pcmFormat_ = format;
    // Marks made on the earlier PCM no longer match these samples.
    gainClips_.Reset(0);
}

bool CWaveItem::SetAdpcm(const AdpcmWaveFormat& format, const uint8_t* data, uint32_t size) {
    CByteBlock block = CByteBlock::CopyOf(data, size);
    if (!block.IsAllocated()) return false;
    adpcm_ = std::move(block);
    adpcmSize_ = size;
    outputFormat_ = format;
    return true;
}

}  // namespace tonaro
