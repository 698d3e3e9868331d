/*
 * Loads sound into a wave item and turns its PCM into IMA ADPCM. ReadPcm and LoadDecodedToFit hold
 * a whole sound and cut the PCM from it through SetKeptStart, while LoadAdpcm decodes the ADPCM
 * and copies that PCM as the whole sound. Encoding then produces the installed ADPCM, and
 * FinishLoad either records the file rate or frees everything. Afterwards, gain, rate conversion,
 * decoding and FitToSize act on the PCM or the ADPCM.
 */
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "audio/Endian.h"
#include "audio/Gain.h"
#include "audio/ImaAdpcm.h"
#include "audio/ImaAdpcmDecoder.h"
#include "audio/ImaAdpcmEncoder.h"
#include "audio/PcmConverter.h"
#include "audio/ProgressState.h"
#include "audio/WaveItem.h"
#include "audio/WaveReader.h"

namespace tonaro {

namespace {

constexpr uint32_t kRiffHeaderBytes = 48;
// The longest PCM cut from the whole sound, in seconds at its stated byte rate.
constexpr uint32_t kKeptSeconds = 17;
// GetPlayTime never reports less than this.
constexpr uint32_t kMinPlayTimeMs = 1000;

WaveFormat PcmFormatOf(uint16_t channels, uint32_t rate, uint16_t bits) {
    // E.g. stereo 16-bit at 22050 Hz gives blockAlign 4 and avgBytesPerSec 88200.
    const uint16_t blockAlign = uint16_t(bits / 8 * channels);
    return {kWaveFormatPcm, channels, rate, rate * blockAlign, blockAlign, bits, 0};
}

}  // namespace

int CWaveItem::Load(CFile& file) {
    if (const int result = ReadPcm(file); result != kResultOk) return result;
    // Encodes the whole PCM with no size rule; any encoding failure is reported as unsupported.
    return FinishLoad(EncodeAdpcm() ? kResultOk : kResultUnsupported);
}

int CWaveItem::LoadToFit(CFile& file, const RecordSizeRule& rule) {
    if (const int result = ReadPcm(file); result != kResultOk) return result;
    return FinishLoad(EncodeAdpcmToFit(rule));
}

int CWaveItem::LoadAdpcm(const AdpcmWaveFormat& format, const uint8_t* data, uint32_t size) {
    // Whatever was held before is dropped, even when the format is then refused.
    FreeData();
    // A rate of 0 would leave the adjustments and the preview nothing to time the sound by.
    if (!format.wave.samplesPerSec || !format.wave.avgBytesPerSec || !CImaAdpcmDecoder(format).SampleCount(size))
        return kResultUnsupported;
    // Decoding makes the PCM 16-bit at the ADPCM's rate and channel count.
    if (!SetAdpcm(format, data, size) || !DecodeAdpcm()) return FinishLoad(kResultNoMemory);
    // The decoded record is the whole sound there is.
    whole_ = std::make_shared<const std::vector<uint8_t>>(pcm_.Data(), pcm_.Data() + pcmSize_);
    wholeFormat_ = pcmFormat_;
    keptStart_ = 0;
    origin_ = {"WAVE", format.wave.samplesPerSec, format.wave.channels, false, false};
    volume_ = 0;
    shortened_ = 0;
    fileRate_ = format.wave.samplesPerSec;
    return kResultOk;
}

int CWaveItem::ReadPcm(CFile& file) {
    WaveFileInfo info;
    if (ReadWaveFile(file, info) != kResultOk) return kResultUnsupported;
    // Only a file that parses as WAVE frees what the item held.
    FreeData();
    // E.g. 44100 Hz stereo 16-bit is 176,400 bytes a second, so at most 105,840,000 bytes are
    // held.
    const uint64_t held = std::min<uint64_t>(info.dataSize, uint64_t(kMaxHeldSeconds) * info.format.avgBytesPerSec);
    // A block that cannot be held refuses the file, as it always has.
    std::shared_ptr<std::vector<uint8_t>> whole;
    try {
        whole = std::make_shared<std::vector<uint8_t>>(size_t(held));
    } catch (const std::bad_alloc&) {
        return kResultUnsupported;
    }
    // A short read refuses the file rather than holding part of a sound.
    if (!file.Seek(info.dataOffset) || file.Read(whole->data(), size_t(held)) != held) return kResultUnsupported;
    if (const int result = HoldWhole(std::move(whole), info.format); result != kResultOk) return kResultUnsupported;
    // Marked as cut when the data chunk is longer than the held part.
    origin_ = {"WAVE", info.format.samplesPerSec, info.format.channels, false, held < info.dataSize};
    return kResultOk;
}

int CWaveItem::LoadDecodedToFit(const DecodedSound& sound, const RecordSizeRule& rule) {
    // `sound.pcm` is shared, not copied, so the item keeps its bytes after `sound` goes.
    if (!sound.pcm) return kResultUnsupported;
    FreeData();
    if (const int result = HoldWhole(sound.pcm, sound.format); result != kResultOk) return FinishLoad(result);
    origin_ = sound.origin;
    return FinishLoad(EncodeAdpcmToFit(rule));
}

int CWaveItem::HoldWhole(SharedPcm whole, const WaveFormat& format) {
    whole_ = std::move(whole);
    wholeFormat_ = format;
    keptStart_ = 0;
    // SetKeptStart(0) fails on an empty whole sound or when the PCM copy cannot be allocated;
    // whole_ is then dropped so that nothing stays half held.
    if (const int result = SetKeptStart(0); result != kResultOk) {
        whole_.reset();
        return result;
    }
    return kResultOk;
}

uint32_t CWaveItem::GetWholeFrames() const {
    return wholeFormat_.blockAlign ? GetWholePcmSize() / wholeFormat_.blockAlign : 0;
}

int CWaveItem::SetKeptStart(uint32_t frame) {
    if (!whole_ || frame >= GetWholeFrames()) return kResultUnsupported;
    // The PCM that may be kept: as many bytes from the start as kKeptSeconds at the file's stated
    // byte rate, which for start 0 is the part that a WAVE file has always been read to.
    const uint64_t from = uint64_t(frame) * wholeFormat_.blockAlign;
    // E.g. 22050 Hz stereo 16-bit allows 17 × 88,200 = 1,499,400 bytes, or fewer when less remains
    // after `from`.
    const uint64_t size =
        std::min<uint64_t>(whole_->size() - from, uint64_t(kKeptSeconds) * wholeFormat_.avgBytesPerSec);
    CByteBlock block = CByteBlock::CopyOf(whole_->data() + from, size_t(size));
    if (!block.IsAllocated()) return kResultNoMemory;
    ReplacePcm(std::move(block), uint32_t(size), wholeFormat_);
    keptStart_ = frame;
    return kResultOk;
}

uint32_t CWaveItem::GetKeptFrames() const {
    const uint32_t channels = outputFormat_.wave.channels;
    const uint32_t outputRate = outputFormat_.wave.samplesPerSec;
    // Kept frames are counted in the whole sound's frames after the kept start.
    if (!adpcm_.IsAllocated() || !channels || !outputRate || keptStart_ >= GetWholeFrames()) return 0;
    const uint64_t outputFrames = CImaAdpcmDecoder(outputFormat_).SampleCount(adpcmSize_) / channels;
    // Output frames are scaled back to the whole sound's rate: 11,025 frames at an output rate of
    // 11,025 Hz, from a 44,100 Hz sound, are 44,100 frames; the count is capped at the frames left
    // after the kept start.
    const uint64_t frames = outputFrames * wholeFormat_.samplesPerSec / outputRate;
    return uint32_t(std::min<uint64_t>(frames, GetWholeFrames() - keptStart_));
}

int CWaveItem::FinishLoad(int result) {
    if (result != kResultOk) {
        FreeData();
        // Every failure other than lack of memory becomes unsupported.
        return result == kResultNoMemory ? kResultNoMemory : kResultUnsupported;
    }
    // After a load, the file rate is the rate the PCM was encoded at.
    fileRate_ = pcmFormat_.samplesPerSec;
    return kResultOk;
}

int CWaveItem::WritePayload(CFile& file) {
    CBlockLock data(adpcm_);
    if (!data) return kResultNoMemory;
    uint8_t header[kRiffHeaderBytes];
    std::copy_n("RIFF", 4, header);
    // The RIFF size counts everything after its own 8 bytes: the ADPCM plus 40.
    PutLe32(header + 4, adpcmSize_ + kRiffHeaderBytes - 8);
    std::copy_n("WAVEfmt ", 8, header + 8);
    // The fmt chunk holds the 20 bytes of the ADPCM format.
    PutLe32(header + 16, 20);
    const auto format = outputFormat_.ToBytes();
    std::copy(format.begin(), format.end(), header + 20);
    std::copy_n("data", 4, header + 40);
    PutLe32(header + 44, adpcmSize_);
    file.Write(header, sizeof header);
    file.Write(data.data(), adpcmSize_);
    return kResultOk;
}

uint32_t CWaveItem::GetPlayTime() const {
    const uint32_t perSecond = outputFormat_.wave.avgBytesPerSec;
    // E.g. 5,550 bytes at 11,100 bytes a second are 500 ms, which is reported as 1,000.
    const uint64_t ms = perSecond ? uint64_t(adpcmSize_) * 1000 / perSecond : 0;
    return uint32_t(std::max<uint64_t>(ms, kMinPlayTimeMs));
}

int CWaveItem::FitToSize(uint32_t limit) {
    if (!adpcm_.IsAllocated() || !outputFormat_.wave.blockAlign) return kResultFailed;
    // The limit must leave room for both headers.
    if (limit < kRecordHeaderLength + kRiffHeaderBytes) return kResultNoInput;
    const uint32_t room = limit - kRecordHeaderLength - kRiffHeaderBytes;
    // Room larger than the data keeps it whole; otherwise the item is marked shortened and cut to
    // whole blocks, so room of 5,000 bytes with 1,024-byte blocks keeps 4,096.
    if (room > adpcmSize_) return kResultOk;
    SetShortened(1);
    const uint32_t size = room / outputFormat_.wave.blockAlign * outputFormat_.wave.blockAlign;
    return SetAdpcm(outputFormat_, adpcm_.Data(), size) ? kResultOk : kResultNoMemory;
}

bool CWaveItem::EncodeAdpcm() {
    return EncodeLeadingPcm(pcmSize_) == kResultOk;
}

int CWaveItem::EncodeAdpcmToFit(const RecordSizeRule& rule) {
    constexpr uint32_t kRecordBytes = kRecordHeaderLength + kRiffHeaderBytes;
    const uint32_t whole = CImaAdpcmEncoder::EncodedSize(pcmFormat_, pcmSize_);
    // Whether to cut is decided by the size of the whole encoding against maxRecordSize, while how
    // much to keep is set by fitLimit.
    const bool cut = uint64_t(kRecordBytes) + whole > rule.maxRecordSize;
    uint32_t size = pcmSize_;
    if (cut) {
        // As FitToSize: the whole blocks that fit the room left after the headers, all of them
        // when the room holds them.
        if (rule.fitLimit < kRecordBytes) return kResultUnsupported;
        // The block size of the ADPCM format that EncodeLeadingPcm will install as outputFormat_.
        const uint32_t blockAlign = ImaAdpcmFormat(pcmFormat_.channels, pcmFormat_.samplesPerSec).wave.blockAlign;
        const uint32_t keptBlocks = (rule.fitLimit - kRecordBytes) / blockAlign;
        // Never more PCM than is held.
        size = uint32_t(std::min<uint64_t>(size, CImaAdpcmEncoder::PcmBytesOfBlocks(pcmFormat_, keptBlocks)));
    }
    if (const int result = EncodeLeadingPcm(size); result != kResultOk) return result;
    // Set only after encoding succeeds, so a failure leaves the flag as it was.
    shortened_ = cut ? 1 : 0;
    return kResultOk;
}

int CWaveItem::EncodeLeadingPcm(uint32_t size) {
    // `size` is the number of PCM bytes to encode, and `total` is the number of ADPCM bytes they
    // make.
    const uint32_t total = CImaAdpcmEncoder::EncodedSize(pcmFormat_, size);
    CBlockLock pcm(pcm_);
    if (!total || !pcm) return kResultUnsupported;
    CByteBlock block = CByteBlock::Allocate(total);
    if (!block.IsAllocated()) return kResultNoMemory;
    CImaAdpcmEncoder encoder;
    // Progress goes to the global progress state as a percent.
    encoder.Encode(pcmFormat_, pcm.data(), size, block.Lock(),
                   [](int percent) { CProgressState::Global().ReportProgress(CProgressState::kPercent, percent); });
    block.Unlock();
    adpcm_ = std::move(block);
    adpcmSize_ = total;
    outputFormat_ = ImaAdpcmFormat(pcmFormat_.channels, pcmFormat_.samplesPerSec);
    // The marks of the frames encoded; the padding of a last block holds none.
    outputClips_ = gainClips_;
    // E.g. stereo 16-bit has 4 bytes per frame, so 4,000 bytes keep the marks of 1,000 frames,
    // which is 2,000 samples.
    const uint32_t frameBytes = pcmFormat_.channels * pcmFormat_.bitsPerSample / 8u;
    outputClips_.Truncate(size_t(size / frameBytes) * pcmFormat_.channels);
    return kResultOk;
}

bool CWaveItem::DecodeAdpcm() {
    const CImaAdpcmDecoder decoder(outputFormat_);
    const size_t samples = decoder.SampleCount(adpcmSize_);
    // Two bytes per sample must fit the 32-bit PCM size.
    if (!samples || samples * 2 > UINT32_MAX) return false;
    CByteBlock block = CByteBlock::Allocate(samples * 2);
    CBlockLock adpcm(adpcm_);
    if (!block.IsAllocated() || !adpcm) return false;
    // Samples are stored little-endian whatever the host order.
    std::vector<int16_t> decoded(samples);
    decoder.Decode(adpcm.data(), adpcmSize_, decoded.data());
    uint8_t* out = block.Lock();
    for (size_t i = 0; i < samples; ++i) PutLe16(out + 2 * i, uint16_t(decoded[i]));
    block.Unlock();
    // ReplacePcm clears the gain clip marks; the new PCM is 16-bit at the ADPCM's rate and channel
    // count.
    ReplacePcm(std::move(block), uint32_t(samples * 2),
               PcmFormatOf(outputFormat_.wave.channels, outputFormat_.wave.samplesPerSec, 16));
    return true;
}

void CWaveItem::ApplyGain(int decibels) {
    // Clamped before use, so volume_ records the gain actually applied.
    volume_ = std::clamp(decibels, kMinGainDb, kMaxGainDb);
    CBlockLock pcm(pcm_);
    // Without a lock on the PCM, only the volume is recorded.
    if (pcm) ApplyGainQ15(pcm.data(), pcmSize_, pcmFormat_, GainFactorQ15(volume_), gainClips_);
}

int CWaveItem::ConvertPcm(uint32_t rate, uint16_t channels, uint16_t bits) {
    // Only the rate is compared, so a call at the current rate returns without touching channels
    // or bits.
    if (rate == pcmFormat_.samplesPerSec) return kResultOk;
    // Channel counts and depths other than those accepted here keep the current ones.
    if (channels != 1 && channels != 2) channels = pcmFormat_.channels;
    if (bits != 8 && bits != 16) bits = pcmFormat_.bitsPerSample;
    const uint32_t sourceRate = pcmFormat_.samplesPerSec;
    // An upper bound on the output size: the integer rate ratio plus one times the size, e.g. 3 ×
    // for 11,025 to 22,050 Hz and 1 × for 44,100 to 22,050 Hz, then doubled or halved for more or
    // fewer channels and bits.
    uint64_t capacity = uint64_t(sourceRate ? rate / sourceRate + 1 : 1) * pcmSize_;
    capacity = capacity * (channels > pcmFormat_.channels ? 2 : 1) / (channels < pcmFormat_.channels ? 2 : 1);
    capacity = capacity * (bits > pcmFormat_.bitsPerSample ? 2 : 1) / (bits < pcmFormat_.bitsPerSample ? 2 : 1);
    if (capacity > UINT32_MAX) return kResultNoMemory;

    CByteBlock output = CByteBlock::Allocate(size_t(capacity));
    if (!output.IsAllocated() || !pcm_.IsAllocated()) return kResultNoMemory;
    uint32_t produced = 0;
    {
        CBlockLock pcm(pcm_);
        CBlockLock out(output);
        const PcmShape source{sourceRate, pcmFormat_.bitsPerSample, pcmFormat_.channels};
        const PcmShape target{rate, bits, channels};
        // When the converter fails, its code is returned and the PCM is left as it was.
        if (const int result =
                CPcmConverter::Convert(pcm.data(), pcmSize_, out.data(), uint32_t(capacity), produced, source, target);
            result != CPcmConverter::kDone)
            return result;
    }
    // Only the bytes produced count as PCM, not the whole capacity.
    ReplacePcm(std::move(output), produced, PcmFormatOf(channels, rate, bits));
    return kResultOk;
}

}  // namespace tonaro
