/*
 * Packs one bit per sample into 64-bit words: bit b of word w is sample w × 64 + b. The queries
 * mask partial words with LowBits.
 */
#include "audio/ClipMap.h"

#include <algorithm>
#include <bit>

namespace tonaro {

namespace {
// The bits of a word below position `bits` (0..64).
uint64_t LowBits(size_t bits) {
    // Shifting a 64-bit one by 64 is undefined, so 64 and over give all ones directly; 5 gives
    // 0b11111.
    return bits >= 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1;
}
}  // namespace

void CClipMap::Reset(size_t samples) {
    words_.assign((samples + kWordBits - 1) / kWordBits, 0);
    size_ = samples;
}

void CClipMap::Truncate(size_t samples) {
    if (samples >= size_) return;
    words_.resize((samples + kWordBits - 1) / kWordBits);
    // Clears the bits past the new size in the last kept word, so the queries never see cut
    // samples; keeping 70 samples leaves the low 6 bits of word 1.
    if (samples % kWordBits) words_.back() &= LowBits(samples % kWordBits);
    size_ = samples;
}

size_t CClipMap::CountBefore(size_t samples) const {
    samples = std::min(samples, size_);
    size_t count = 0;
    for (size_t word = 0; word < samples / kWordBits; ++word) count += size_t(std::popcount(words_[word]));
    if (samples % kWordBits) count += size_t(std::popcount(words_[samples / kWordBits] & LowBits(samples % kWordBits)));
    return count;
}

bool CClipMap::AnyIn(size_t first, size_t last) const {
    last = std::min(last, size_);
    for (size_t sample = first; sample < last;) {
        const size_t word = sample / kWordBits, bit = sample % kWordBits;
        const size_t span = std::min(kWordBits - bit, last - sample);
        if ((words_[word] >> bit) & LowBits(span)) return true;
        sample += span;
    }
    return false;
}

}  // namespace tonaro
