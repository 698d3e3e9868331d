#pragma once

#include <memory>

#include "palm/AudioRow.h"

namespace tonaro {

class CSmfItem;
class CWaveItem;

// What the adjustments change in a row, kept aside so that the row can be put back as it was: a
// WAVE row's ADPCM output and where its kept part starts in the whole sound (the whole sound never
// changes, so it is not copied), or a MIDI row's song.
class CRowOutput {
public:
    // The row's output now; none for a row without a loaded item, which then restores nothing.
    explicit CRowOutput(const CAudioRow& row);
    CRowOutput(CRowOutput&&) noexcept;
    CRowOutput& operator=(CRowOutput&&) noexcept;
    ~CRowOutput();

    // Gives the row this output back, its name kept, and updates its size and play time; false
    // when the row is of the other class or memory ran out (the row is then unchanged).
    bool RestoreTo(CAudioRow& row) const;

private:
    std::unique_ptr<CWaveItem> wave_;
    uint32_t keptStart_ = 0;
    std::unique_ptr<CSmfItem> smf_;
};

}  // namespace tonaro
