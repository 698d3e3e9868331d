/*
 * Writes a row's sound to an open file for export. A MIDI row, or a WAVE row asked for ADPCM, is
 * written as the item's payload. A WAVE row asked for PCM becomes a 16-bit PCM WAVE file of the
 * decoded ADPCM. WritePcmWave decodes the whole payload into memory, builds the 44-byte header and
 * the samples in one buffer, and writes that buffer with a single call.
 */
#include "palm/SoundExport.h"

#include <algorithm>
#include <vector>

#include "audio/Endian.h"
#include "audio/ImaAdpcmDecoder.h"
#include "audio/WaveItem.h"

namespace tonaro {

namespace {

constexpr uint32_t kPcmHeaderBytes = 44;
constexpr uint16_t kPcmBits = 16;

// A canonical 16-bit PCM WAVE file of the decoded ADPCM, block by block as the preview decodes it.
int WritePcmWave(CWaveItem& item, CFile& file) {
    const AdpcmWaveFormat format = item.GetOutputFormat();
    const CImaAdpcmDecoder decoder(format);
    const uint32_t size = item.GetPayloadSize();
    const size_t samples = decoder.SampleCount(size);
    // Refuses no samples, or more than fit a 32-bit RIFF size after the header; samples * 2 must
    // stay at or below 4294967251.
    if (!samples || samples * 2 > UINT32_MAX - kPcmHeaderBytes) return kResultUnsupported;
    std::vector<int16_t> decoded(samples);
    const uint8_t* adpcm = item.LockPayload();
    // A null lock counts as running out of memory, and nothing is locked that needs releasing.
    if (!adpcm) return kResultNoMemory;
    decoder.Decode(adpcm, size, decoded.data());
    item.UnlockPayload();

    const uint16_t channels = format.wave.channels;
    // For example, two channels give 4 bytes per frame and a byte rate of 4 × samplesPerSec.
    const uint16_t blockAlign = uint16_t(channels * kPcmBits / 8);
    const uint32_t dataBytes = uint32_t(samples * 2);
    std::vector<uint8_t> bytes(kPcmHeaderBytes + dataBytes);
    uint8_t* h = bytes.data();
    std::copy_n("RIFF", 4, h);
    // The RIFF size counts every byte after its own field: the 36 remaining header bytes plus the
    // data.
    PutLe32(h + 4, kPcmHeaderBytes - 8 + dataBytes);
    std::copy_n("WAVEfmt ", 8, h + 8);
    PutLe32(h + 16, 16);
    const WaveFormat pcm{
        kWaveFormatPcm, channels, format.wave.samplesPerSec, format.wave.samplesPerSec * blockAlign, blockAlign,
        kPcmBits,       0};
    const auto fmt = pcm.ToBytes();
    // A plain PCM fmt body is 16 bytes, so only the first 16 bytes of ToBytes() are used.
    std::copy_n(fmt.begin(), 16, h + 20);
    std::copy_n("data", 4, h + 36);
    PutLe32(h + 40, dataBytes);
    // Each sample is written little-endian byte by byte, whatever the host's byte order.
    for (size_t i = 0; i < samples; ++i) PutLe16(h + kPcmHeaderBytes + 2 * i, uint16_t(decoded[i]));
    return file.Write(bytes.data(), bytes.size()) ? kResultOk : kResultFailed;
}

}  // namespace

const char* ExportExtension(const CAudioRow& row) {
    // Any class other than Smf is exported as ".wav".
    return row.Class() == AudioClass::Smf ? ".mid" : ".wav";
}

int WriteExport(CAudioRow& row, CFile& file, ExportWaveForm form) {
    CAudioItem* item = row.Item();
    if (!item) return kResultNoInput;
    auto* wave = dynamic_cast<CWaveItem*>(item);
    // Only a WAVE row asked for PCM is decoded; every other export writes the payload unchanged.
    if (wave && form == ExportWaveForm::kPcm) return WritePcmWave(*wave, file);
    // WritePayload's own failure is returned first. A file that failed during writing still counts
    // as failed even when WritePayload reported success.
    if (const int result = item->WritePayload(file); result != kResultOk) return result;
    return file.HasFailed() ? kResultFailed : kResultOk;
}

}  // namespace tonaro
