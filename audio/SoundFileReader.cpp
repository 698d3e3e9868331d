/*
 * Decodes a sound file through libsndfile's virtual I/O into the 16-bit little-endian PCM that the
 * WAVE loader takes. DecodeSoundFile opens the CFile through the five callbacks and picks the
 * target rate with SupportedRateAtOrBelow. It then reads chunks of float frames, mixes them to at
 * most two channels, resamples them when the rate changes and appends them as 16-bit samples,
 * stopping at the end of the sound or at the held length. ReadSoundFile wraps this so that
 * exhausted memory becomes a fault, and `sound` is written only after every check has passed.
 */
#include "audio/SoundFileReader.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <new>
#include <utility>

#include "audio/Endian.h"
#include "audio/ProgressState.h"
#include "audio/SoundResampler.h"

namespace tonaro {

namespace {

// Descending, so the first entry a rate reaches is the highest supported one at or below it.
constexpr std::array<uint32_t, 4> kSupportedRates = {44100, 22050, 11025, 8000};
// Frames asked of the decoder per read; the float block holds this many frames of every source
// channel.
constexpr sf_count_t kChunkFrames = 8192;
constexpr uint16_t kOutputBits = 16;

// The decoder reads `file` through these, so a front end's file and a test's memory alike.
sf_count_t FileLength(void* user) {
    return sf_count_t(static_cast<CFile*>(user)->Length());
}

// Resolves whence against the current position or the length (SEEK_SET counts from 0) and returns
// the new position, or -1 for a target before the start or a seek the file refuses.
sf_count_t FileSeek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<CFile*>(user);
    const int64_t base = whence == SEEK_CUR   ? int64_t(file->Position())
                         : whence == SEEK_END ? int64_t(file->Length())
                                              : 0;
    const int64_t target = base + offset;
    if (target < 0 || !file->Seek(uint64_t(target))) return -1;
    return target;
}

// A count of zero or less reads nothing.
sf_count_t FileRead(void* data, sf_count_t count, void* user) {
    return count <= 0 ? 0 : sf_count_t(static_cast<CFile*>(user)->Read(data, size_t(count)));
}

// The file is only opened for reading, so a write reports no bytes.
sf_count_t FileWrite(const void*, sf_count_t, void*) {
    return 0;
}
sf_count_t FileTell(void* user) {
    return sf_count_t(static_cast<CFile*>(user)->Position());
}

struct SoundHandleCloser {
    void operator()(SNDFILE* handle) const { sf_close(handle); }
};
using SoundHandle = std::unique_ptr<SNDFILE, SoundHandleCloser>;

struct FormatName {
    int major;
    int subtype;  // 0: any
    const char* name;
};

// Searched in order, so the MPEG layer III row wins over the MPEG row that takes any subtype; an
// Ogg file of another subtype matches no row.
constexpr std::array<FormatName, 10> kFormatNames = {{
    {SF_FORMAT_WAV, 0, "WAVE"},
    {SF_FORMAT_WAVEX, 0, "WAVE"},
    {SF_FORMAT_RF64, 0, "WAVE"},
    {SF_FORMAT_AIFF, 0, "AIFF"},
    {SF_FORMAT_FLAC, 0, "FLAC"},
    {SF_FORMAT_OGG, SF_FORMAT_VORBIS, "Ogg Vorbis"},
    {SF_FORMAT_OGG, SF_FORMAT_OPUS, "Opus"},
    {SF_FORMAT_OGG, SF_FORMAT_FLAC, "Ogg FLAC"},
    {SF_FORMAT_MPEG, SF_FORMAT_MPEG_LAYER_III, "MP3"},
    {SF_FORMAT_MPEG, 0, "MPEG audio"},
}};

std::string FormatNameOf(int format) {
    const int major = format & SF_FORMAT_TYPEMASK;
    const int subtype = format & SF_FORMAT_SUBMASK;
    for (const FormatName& entry : kFormatNames)
        if (entry.major == major && (!entry.subtype || entry.subtype == subtype)) return entry.name;
    // A format with no row gets the library's own name for its major format, and "sound" when the
    // library has none.
    SF_FORMAT_INFO info{};
    info.format = major;
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) == 0 && info.name) return info.name;
    return "sound";
}

// Channels beyond two go to stereo, even ones left and odd ones right, each side their mean so
// that a sound on every channel keeps its level.
void MixToStereo(const float* input, size_t frames, int channels, std::vector<float>& output) {
    // Example with 5 channels: leftCount 3 averages channels 0, 2 and 4, and rightCount 2 averages
    // 1 and 3; mono and stereo are copied as they are, so `sides` is also the output's channel
    // count.
    const int sides = std::min(channels, 2);
    const int leftCount = (channels + 1) / 2;
    const int rightCount = channels / 2;
    output.resize(frames * size_t(sides));
    for (size_t f = 0; f < frames; ++f) {
        const float* frame = input + f * size_t(channels);
        if (channels <= 2) {
            std::copy_n(frame, sides, output.data() + f * size_t(sides));
            continue;
        }
        float left = 0, right = 0;
        for (int c = 0; c < channels; c += 2) left += frame[c];
        for (int c = 1; c < channels; c += 2) right += frame[c];
        output[2 * f] = left / float(leftCount);
        output[2 * f + 1] = right / float(rightCount);
    }
}

// Rounded to 16 bits, clipped at full scale (float sources may exceed it).
void AppendPcm16(const std::vector<float>& samples, std::vector<uint8_t>& pcm) {
    const size_t at = pcm.size();
    pcm.resize(at + samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        // Full scale 1.0 becomes 32768 and is clipped to 32767, while -1.0 stays -32768; lrint
        // rounds to the nearest value.
        const float scaled = std::clamp(samples[i] * 32768.0f, -32768.0f, 32767.0f);
        PutLe16(pcm.data() + at + 2 * i, uint16_t(int16_t(std::lrint(scaled))));
    }
}

// `rate` is filled only for kRateTooLow, where it holds the file's own rate.
SoundFileRead Refused(SoundFileFault fault, std::string reason, uint32_t rate = 0) {
    return {fault, rate, std::move(reason)};
}

SoundFileRead DecodeSoundFile(CFile& file, DecodedSound& sound) {
    // Decoding always starts at the file's beginning, whatever position the caller left.
    if (!file.Seek(0)) return Refused(SoundFileFault::kNotSound, "the file cannot be read");
    SF_VIRTUAL_IO io{FileLength, FileSeek, FileRead, FileWrite, FileTell};
    SF_INFO info{};
    SoundHandle handle(sf_open_virtual(&io, SFM_READ, &info, &file));
    // With a null handle the library reports the error of the last failed open.
    if (!handle) return Refused(SoundFileFault::kNotSound, sf_strerror(nullptr));
    if (info.channels < 1 || info.samplerate < 1)
        return Refused(SoundFileFault::kNotSound, "the file holds no sound channels");
    const uint32_t sourceRate = uint32_t(info.samplerate);
    // E.g. 48000 Hz becomes 44100, 32000 becomes 22050, and 7999 gives 0, which is refused below.
    const uint32_t rate = SupportedRateAtOrBelow(sourceRate);
    if (!rate)
        return Refused(SoundFileFault::kRateTooLow,
                       "its sampling rate of " + std::to_string(sourceRate) + " Hz is below 8000 Hz", sourceRate);

    // The output channel count; MixToStereo produces exactly this many samples per frame, which is
    // what the resampler was made for.
    const int channels = std::min(info.channels, 2);
    std::unique_ptr<CSoundResampler> resampler;
    // Only a rate hundreds of times a supported one has no converter; a damaged header says so.
    if (rate != sourceRate && !(resampler = CSoundResampler::Create(sourceRate, rate, channels)))
        return Refused(SoundFileFault::kNotSound,
                       "its sampling rate of " + std::to_string(sourceRate) + " Hz cannot be converted");
    // Long sounds are cut here, before they are decoded, so that only the held part costs time.
    const uint64_t heldFrames = uint64_t(kMaxHeldSeconds) * sourceRate;
    // E.g. at 48000 Hz heldFrames is 600 × 48000 = 28,800,000; when the header gives no frame
    // count, progress is measured against that cap.
    const uint64_t expected = info.frames > 0 ? std::min<uint64_t>(uint64_t(info.frames), heldFrames) : heldFrames;
    auto pcm = std::make_shared<std::vector<uint8_t>>();
    // `mixed` and `converted` are reused across chunks: MixToStereo resizes one, and the resampler
    // appends to the other after it is cleared.
    std::vector<float> block(size_t(kChunkFrames) * size_t(info.channels)), mixed, converted;
    CPercentReporter progress(expected);
    uint64_t done = 0;
    bool cut = false;
    for (;;) {
        // Checked before every chunk, so a cancel stops within one chunk and leaves `sound`
        // untouched.
        if (CProgressState::Global().IsCancelled()) return Refused(SoundFileFault::kCancelled, "cancelled");
        // Never asks beyond the cap, so the held part ends exactly at heldFrames frames.
        const sf_count_t want = sf_count_t(std::min<uint64_t>(kChunkFrames, heldFrames - done));
        const sf_count_t got = want ? sf_readf_float(handle.get(), block.data(), want) : 0;
        done += uint64_t(std::max<sf_count_t>(got, 0));
        // The chunk is the last when the decoder returns no frames or an error (a negative count
        // counts as none), or when the cap is reached.
        const bool last = got <= 0 || done >= heldFrames;
        // Cut only when the file states more frames than the cap, or states none; a file of
        // exactly the cap is not cut.
        if (done >= heldFrames) cut = info.frames <= 0 || uint64_t(info.frames) > heldFrames;
        MixToStereo(block.data(), size_t(std::max<sf_count_t>(got, 0)), info.channels, mixed);
        const std::vector<float>* out = &mixed;
        if (resampler) {
            converted.clear();
            // `last` makes the resampler flush the frames its filter still holds, so the tail of
            // the sound is kept.
            if (!resampler->Process(mixed.data(), mixed.size() / size_t(channels), last, converted))
                return Refused(SoundFileFault::kNotSound, "the sound cannot be converted");
            out = &converted;
        }
        AppendPcm16(*out, *pcm);
        progress.Update(done);
        if (last) break;
    }
    // Two bytes per sample, so 4 per frame for stereo and 2 for mono; at 44100 Hz stereo
    // avgBytesPerSec is 176,400.
    const uint32_t frameBytes = uint32_t(channels) * kOutputBits / 8;
    // Fewer bytes than one frame means the decoder produced nothing.
    if (pcm->size() < frameBytes) return Refused(SoundFileFault::kNotSound, "the file holds no sound");
    // A PCM longer than 32-bit sizes can count is refused as lack of memory.
    if (pcm->size() > UINT32_MAX) return Refused(SoundFileFault::kNoMemory, "the sound is too long to hold");
    sound.format = {kWaveFormatPcm, uint16_t(channels), rate, rate * frameBytes, uint16_t(frameBytes), kOutputBits, 0};
    sound.pcm = std::move(pcm);
    // `converted` is true for every decoded file, even one kept at its own rate; `cut` reports the
    // length cap.
    sound.origin = {FormatNameOf(info.format), sourceRate, uint16_t(info.channels), true, cut};
    return {};
}

}  // namespace

uint32_t SupportedRateAtOrBelow(uint32_t rate) {
    for (uint32_t supported : kSupportedRates)
        if (rate >= supported) return supported;
    return 0;
}

SoundFileRead ReadSoundFile(CFile& file, DecodedSound& sound) {
    // The standard containers report exhausted memory by exception; here it becomes the fault.
    try {
        return DecodeSoundFile(file, sound);
    } catch (const std::bad_alloc&) {
        return Refused(SoundFileFault::kNoMemory, "the sound is too long to hold");
    }
}

}  // namespace tonaro
