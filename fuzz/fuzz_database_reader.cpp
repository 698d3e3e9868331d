// The reader behind `tonaro2-cli info` and the .PDB add on any bytes, and every row it gives.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <variant>

#include "DatabaseCheck.h"
#include "palm/AudioRow.h"
#include "palm/SoundDatabaseReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tonaro::SoundDatabase database;
    if (!tonaro::ReadSoundDatabase(std::span<const uint8_t>(data, size), database).Ok()) return 0;
    if (database.records.empty()) abort();
    for (uint32_t i = 0; i < database.records.size(); ++i) {
        const tonaro::SoundRecord& record = database.records[i];
        tonaro::CAudioRow row;
        if (row.LoadRecord(record, i, "fuzz.pdb") != tonaro::kResultOk) continue;
        fuzzinput::CheckDatabase(row);
        // A record that fits keeps its payload byte for byte; a format-1 song is merged on loading.
        const auto* smf = std::get_if<tonaro::SmfPayloadInfo>(&record.format);
        if (row.IsShortened() || (smf && smf->format != 0)) continue;
        tonaro::CMemoryFile payload;
        if (row.Item()->WritePayload(payload) != tonaro::kResultOk || payload.Bytes() != record.payload) abort();
    }
    return 0;
}
