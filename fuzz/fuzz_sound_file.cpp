// Sound files of every format on any bytes: what the decoder makes of them (any channel count
// and rate it reports) through our mixing, resampling, holding and encoding, then the adjustment
// dialogs' rebuild from a kept start, and the database the installation would write, read back.
// The first byte picks the kept start (in 16ths of the held sound) and the dialog's rate.
#include <array>
#include <cstdint>
#include <vector>

#include "audio/File.h"
#include "audio/ResultCode.h"
#include "audio/SoundFileReader.h"
#include "audio/WaveItem.h"
#include "fuzz/DatabaseCheck.h"
#include "palm/AudioRow.h"
#include "palm/WaveAdjustment.h"

using namespace tonaro;

namespace {

constexpr std::array<uint32_t, 4> kRates = {44100, 22050, 11025, 8000};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t choice = data[0];
    CMemoryFile file(std::vector<uint8_t>(data + 1, data + size));
    DecodedSound sound;
    if (!ReadSoundFile(file, sound).Ok()) return 0;
    CAudioRow row;
    if (row.LoadDecoded(sound, "fuzz.flac") != kResultOk) return 0;
    fuzzinput::CheckDatabase(row);

    const auto& wave = *static_cast<const CWaveItem*>(row.Item());
    const uint32_t start = uint32_t(uint64_t(wave.GetWholeFrames()) * (choice >> 4) / 16);
    if (AdjustWaveRow(row, kRates[choice & 3], 0, start) == kResultOk) fuzzinput::CheckDatabase(row);
    return 0;
}
