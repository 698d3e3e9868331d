/*
 * Builds the byte images that the voice-data tests feed to the readers. A voice file is built with
 * a chosen length and four-byte magic. A wave bank has a big-endian header, a format table of
 * 24-byte entries and appended chunks. The remaining helpers give pseudo-random ADPCM bytes and
 * byte concatenation.
 */
#include "VoiceFileWriter.h"

#include <algorithm>

namespace voicetest {

void putBigEndian32(Bytes& b, std::size_t at, std::uint32_t v) {
    // Most significant byte first.
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

Bytes voiceFile(std::size_t size, const char* magic) {
    // At least four bytes are allocated so the magic fits before resizing. A requested size of 0
    // or 4 then ends with nothing or only the magic.
    Bytes image(std::max<std::size_t>(size, 4), 0);
    std::copy(magic, magic + 4, image.begin());
    image.resize(size);
    return image;
}

Bytes waveBank(const std::vector<FormatEntry>& entries, const Bytes& chunks) {
    // 16-byte header ("ADP ", size, "FMT ", table length), then 24 bytes per entry.
    Bytes b(16 + entries.size() * 24, 0);
    std::copy_n("ADP ", 4, b.begin());
    std::copy_n("FMT ", 4, b.begin() + 8);
    putBigEndian32(b, 12, static_cast<std::uint32_t>(entries.size() * 24));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const FormatEntry& e = entries[i];
        std::uint8_t* p = &b[16 + i * 24];
        p[0] = static_cast<std::uint8_t>(e.id0);
        p[1] = static_cast<std::uint8_t>(e.id1);
        p[18] = e.bankOffset;
        p[19] = e.key;
        p[20] = e.kind;
        p[21] = e.zero;
        p[22] = static_cast<std::uint8_t>(e.rate >> 8);
        p[23] = static_cast<std::uint8_t>(e.rate);
    }
    b.insert(b.end(), chunks.begin(), chunks.end());
    // Set last, once the chunks are in: total length minus the first 8 bytes.
    putBigEndian32(b, 4, static_cast<std::uint32_t>(b.size() - 8));
    return b;
}

Bytes waveChunk(char id0, char id1, const Bytes& data, std::uint32_t length) {
    // The length is passed separately so a test can make it disagree with the data.
    Bytes c{'W', 'A', static_cast<std::uint8_t>(id0), static_cast<std::uint8_t>(id1), 0, 0, 0, 0};
    putBigEndian32(c, 4, length);
    c.insert(c.end(), data.begin(), data.end());
    return c;
}

Bytes noiseAdpcm(std::size_t bytes, std::uint32_t seed) {
    Bytes adpcm(bytes);
    for (auto& b : adpcm) {
        // Linear congruential step; each byte takes the top 8 bits of the state.
        seed = seed * 1103515245 + 12345;
        b = static_cast<std::uint8_t>(seed >> 24);
    }
    return adpcm;
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace voicetest
