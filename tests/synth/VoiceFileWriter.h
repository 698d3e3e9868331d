#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Builds FM voice files and wave bank files in their designed layouts, so that tests make every
// voice file they read.
namespace voicetest {

using Bytes = std::vector<std::uint8_t>;

// Where the file voices of the melodic banks and of the drum banks start in the FM voice file.
constexpr std::size_t kMelodicAt = 33131;
constexpr std::size_t kDrumAt = 66411;
constexpr std::size_t kFileVoiceBytes = 26;
constexpr std::size_t kDrumBankBytes = 2054;

// An FM voice file of `size` bytes (86948 as designed) that begins with `magic`, all else zero.
Bytes voiceFile(std::size_t size = 86948, const char* magic = "FM  ");

// Writes `v` big-endian at `at`, as the wave bank's numbers are written.
void putBigEndian32(Bytes& b, std::size_t at, std::uint32_t v);

// One entry of a wave bank's format table.
struct FormatEntry {
    char id0, id1;
    std::uint8_t bankOffset, key, kind, zero;
    std::uint16_t rate;
};

// Header, format table, then the chunk bytes as given.
Bytes waveBank(const std::vector<FormatEntry>& entries, const Bytes& chunks);

// A wave chunk "WA" id0 id1 whose length field says `length`, followed by `data`.
Bytes waveChunk(char id0, char id1, const Bytes& data, std::uint32_t length);

// `bytes` bytes of 4-bit ADPCM codes drawn from a small generator: a noise burst.
Bytes noiseAdpcm(std::size_t bytes, std::uint32_t seed);

Bytes operator+(Bytes a, const Bytes& b);

}  // namespace voicetest
