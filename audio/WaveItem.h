#pragma once

#include <cstdint>

#include "audio/AudioItem.h"
#include "audio/ByteBlock.h"
#include "audio/ClipMap.h"
#include "audio/SoundFileReader.h"
#include "audio/WaveFormat.h"

namespace tonaro {

// A RIFF WAVE entry: the whole sound as loaded (up to kMaxHeldSeconds), the kept part of it from
// a chosen start (the PCM, untouched in the listed item) and the IMA ADPCM data that is installed.
class CWaveItem : public CAudioItem {
public:
    CWaveItem() = default;
    CWaveItem& operator=(const CWaveItem& other);
    ~CWaveItem() override { FreeData(); }

    int Load(CFile& file) override;
    int WriteRecord(CFile* file) override;
    int WritePayload(CFile& file) override;
    void FreeData() override;
    uint32_t GetRecordSize() const override;
    const uint8_t* LockPayload() override { return adpcm_.Lock(); }
    void UnlockPayload() override { adpcm_.Unlock(); }
    uint32_t GetPayloadSize() const override { return adpcmSize_; }
    uint32_t GetPlayTime() const override;
    int GetVolume() const override { return volume_; }
    int IsShortened() const override { return shortened_; }
    void SetShortened(int flag) override { shortened_ = flag; }

    virtual uint32_t GetFileRate() const { return fileRate_; }
    virtual uint32_t GetOutputRate() const { return outputFormat_.wave.samplesPerSec; }
    virtual int FitToSize(uint32_t limit);
    virtual AdpcmWaveFormat GetOutputFormat() const { return outputFormat_; }
    virtual WaveFormat GetPcmFormat() const { return pcmFormat_; }
    virtual uint8_t* LockPcm() { return pcm_.Lock(); }
    virtual void UnlockPcm() { pcm_.Unlock(); }
    virtual uint32_t GetPcmSize() const { return pcmSize_; }
    virtual bool TakeOutput(const CWaveItem* other);
    virtual bool TakePcm(const CWaveItem* other);
    virtual bool EncodeAdpcm();
    virtual bool DecodeAdpcm();
    virtual void ApplyGain(int decibels);
    virtual int ConvertPcm(uint32_t rate, uint16_t channels, uint16_t bits);

    // EncodeAdpcm followed by the size rule, encoding only the blocks that are kept: the bytes,
    // size and play time of a whole encoding cut by FitToSize(rule.fitLimit) when the record would
    // exceed rule.maxRecordSize. The shortened flag is set when cut and cleared otherwise. Returns
    // 0, 1 (the PCM cannot be encoded or not one block fits) or 3 (no memory for the ADPCM data).
    int EncodeAdpcmToFit(const RecordSizeRule& rule);
    // Takes IMA ADPCM data as the installed output, as it is, and its decoding as the PCM (the
    // file rate is the ADPCM rate); a result code: 1 when the format cannot be decoded, 3 when
    // memory runs out. On failure nothing is held.
    int LoadAdpcm(const AdpcmWaveFormat& format, const uint8_t* data, uint32_t size);
    // Load with the size rule applied by EncodeAdpcmToFit; 3 when its ADPCM data cannot be held.
    int LoadToFit(CFile& file, const RecordSizeRule& rule);

    // Takes a decoded sound as Load takes a WAVE file's PCM, with the size rule of LoadToFit.
    int LoadDecodedToFit(const DecodedSound& sound, const RecordSizeRule& rule);

    // The whole sound as loaded, in the format it was loaded in (GetWholeFormat), and where the
    // kept part starts, in its frames. The PCM is the part from the start that may be kept.
    const uint8_t* GetWholePcm() const { return whole_ ? whole_->data() : nullptr; }
    uint32_t GetWholePcmSize() const { return whole_ ? uint32_t(whole_->size()) : 0; }
    WaveFormat GetWholeFormat() const { return wholeFormat_; }
    uint32_t GetWholeFrames() const;
    uint32_t GetKeptStart() const { return keptStart_; }
    // Frames of the whole sound that the installed ADPCM holds, from the kept start.
    uint32_t GetKeptFrames() const;
    // Moves the kept part to start at `frame` of the whole sound: the PCM becomes the part from
    // there (gain and conversion are for RebuildWave to apply again; the ADPCM is left alone).
    // kResultUnsupported, nothing changed, at or past the end; kResultNoMemory likewise.
    int SetKeptStart(uint32_t frame);
    const SoundOrigin& GetOrigin() const { return origin_; }

    // The samples of the ADPCM output that clipped when its PCM was scaled by ApplyGain (in
    // sample order at the output rate; none when it was encoded unscaled).
    const CClipMap& GetOutputClips() const { return outputClips_; }

    // Replace the held PCM or ADPCM bytes by a copy; false when memory runs out (nothing changes).
    bool SetPcm(const WaveFormat& format, const uint8_t* data, uint32_t size);
    bool SetAdpcm(const AdpcmWaveFormat& format, const uint8_t* data, uint32_t size);

private:
    // Reads and keeps the PCM of a WAVE file; a result code.
    int ReadPcm(CFile& file);
    // Finishes a load after encoding with `result`: the file rate on success, nothing held on
    // failure (3 when memory ran out, else 1).
    int FinishLoad(int result);
    // Encodes the first `size` bytes of the PCM, whole frames; as EncodeAdpcmToFit.
    int EncodeLeadingPcm(uint32_t size);
    void ReplacePcm(CByteBlock block, uint32_t size, const WaveFormat& format);
    // Holds `whole` as the whole sound and its first part as the PCM.
    int HoldWhole(SharedPcm whole, const WaveFormat& format);

    SharedPcm whole_;
    WaveFormat wholeFormat_;
    uint32_t keptStart_ = 0;  // frames of whole_
    SoundOrigin origin_;

    WaveFormat pcmFormat_;
    AdpcmWaveFormat outputFormat_;
    uint32_t fileRate_ = 0;
    int volume_ = 0;  // dB, -12..+12, as last applied
    int shortened_ = 0;
    CByteBlock pcm_;
    uint32_t pcmSize_ = 0;
    CByteBlock adpcm_;
    uint32_t adpcmSize_ = 0;
    CClipMap gainClips_;    // of the PCM, by the last ApplyGain since it was replaced
    CClipMap outputClips_;  // of the PCM that the ADPCM was encoded from
};

}  // namespace tonaro
