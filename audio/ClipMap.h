#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tonaro {

// Which samples of interleaved PCM were limited to the sample range when a gain was applied: one
// bit per sample, in sample order (frame × channels + channel).
class CClipMap {
public:
    // `samples` samples, none clipped.
    void Reset(size_t samples);
    void Mark(size_t sample) { words_[sample / kWordBits] |= uint64_t(1) << (sample % kWordBits); }
    // Keeps the first `samples` samples.
    void Truncate(size_t samples);

    size_t Size() const { return size_; }
    // Clipped samples among the first `samples` (all when there are fewer).
    size_t CountBefore(size_t samples) const;
    // True when a sample in [first, last) clipped; samples beyond Size() never did.
    bool AnyIn(size_t first, size_t last) const;

private:
    static constexpr size_t kWordBits = 64;

    std::vector<uint64_t> words_;
    size_t size_ = 0;
};

}  // namespace tonaro
