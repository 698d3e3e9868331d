#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/File.h"
#include "audio/WaveFormat.h"

namespace tonaro {

// Interleaved PCM that a listed entry and its working copies share; never changed once made.
using SharedPcm = std::shared_ptr<const std::vector<uint8_t>>;

// What an entry's sound came from, for the list and the help.
struct SoundOrigin {
    std::string format;      // "WAVE", "MP3", "FLAC", "Ogg Vorbis", "Opus", "AIFF", ...
    uint32_t rate = 0;       // its own sampling rate, Hz
    uint16_t channels = 0;   // its own channel count
    bool converted = false;  // decoded and converted; false when the WAVE loader took the file as it is
    bool cut = false;        // longer than kMaxHeldSeconds: only its beginning is held
};

// A sound decoded to what the WAVE loader takes: 16-bit PCM, mono or stereo, at a supported rate.
struct DecodedSound {
    WaveFormat format;
    SharedPcm pcm;
    SoundOrigin origin;
};

enum class SoundFileFault {
    kNone,
    kNotSound,    // no format the decoder knows, or a damaged file
    kRateTooLow,  // below kMinSoundRate; `rate` holds the file's own
    kNoMemory,
    kCancelled,  // the user cancelled through the progress state
};

struct SoundFileRead {
    SoundFileFault fault = SoundFileFault::kNone;
    uint32_t rate = 0;
    std::string reason = {};  // in English, for the command line and the log

    bool Ok() const { return fault == SoundFileFault::kNone; }
};

// The longest part of a sound an entry holds, so that a day-long recording cannot exhaust memory.
inline constexpr uint32_t kMaxHeldSeconds = 600;
inline constexpr uint32_t kMinSoundRate = 8000;

// The rate an entry takes for a sound of `rate` Hz: the highest of 44100, 22050, 11025 and 8000
// at or below it; 0 below 8000.
uint32_t SupportedRateAtOrBelow(uint32_t rate);

// Decodes any sound file the decoder reads (WAVE of every depth and float, AIFF, FLAC, Ogg,
// Opus, MP3, ...) into `sound`: its first kMaxHeldSeconds, channels beyond two mixed to stereo
// (even channels left, odd ones right), resampled to SupportedRateAtOrBelow of its rate. Reads
// `file` from its start; on failure `sound` is left alone.
SoundFileRead ReadSoundFile(CFile& file, DecodedSound& sound);

}  // namespace tonaro
