#pragma once

#include <cstdint>
#include <vector>

#include "audio/WaveTestFiles.h"

namespace tonaro::test {

// "Doorbell": 1018 frames of 16-bit stereo at 22050 Hz, which encode to two IMA ADPCM blocks of
// 1017 frames and 1024 bytes each.
inline constexpr uint32_t kDoorbellFrames = 1018;
inline constexpr uint32_t kDoorbellAdpcmBytes = 2048;

inline Bytes DoorbellWave() {
    std::vector<int16_t> samples;
    for (uint32_t i = 0; i < kDoorbellFrames; ++i) {
        samples.push_back(int16_t(int(i * 97 % 4000) - 2000));
        samples.push_back(int16_t(1500 - int(i * 31 % 3000)));
    }
    return PcmWave(PcmFields(2, 22050, 16), Samples16(samples));
}

// The first 172 bytes of its database "AlarmSound2026121004000000002" written at 2026-12-10
// 04:00:00 UTC, worked out by hand from the layout; the ADPCM blocks follow.
// clang-format off
inline const Bytes kDoorbellDatabaseHead = {
    'A', 'l', 'a', 'r', 'm', 'S', 'o', 'u', 'n', 'd', '2', '0', '2', '6', '1', '2',  // 0 database name
    '1', '0', '0', '4', '0', '0', '0', '0', '0', '0', '0', '0', '2', 0, 0, 0,        // 16
    0x00, 0x00, 0x00, 0x01,                                                          // 32 attributes, version
    0xE7, 0x3F, 0xD4, 0x40, 0xE7, 0x3F, 0xD4, 0x40,                                  // 36 created, modified
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                                  // 44 backup .. sortInfo
    'P', 'C', 'M', 'r', 'S', 'd', 'A', 'd',                                          // 60 type, creator
    0, 0, 0, 0, 0, 0, 0, 0,                                                          // 68 seed, next list
    0x00, 0x01,                                                                      // 76 record count
    0x00, 0x00, 0x00, 0x56, 0x40, 0x00, 0x00, 0x00,                                  // 78 record entry
    'P', 'A', 'r', 'c', 0x26, 0x00,                                                  // 86 record code, 38
    'D', 'o', 'o', 'r', 'b', 'e', 'l', 'l', 0, 0, 0, 0, 0, 0, 0, 0,                  // 92 name
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                                  // 108
    'R', 'I', 'F', 'F', 0x28, 0x08, 0x00, 0x00,                                      // 124 RIFF, 2048 + 40
    'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 0x14, 0x00, 0x00, 0x00,                  // 132 fmt, 20 bytes
    0x11, 0x00, 0x02, 0x00,                                                          // 144 IMA ADPCM, stereo
    0x22, 0x56, 0x00, 0x00, 0xB9, 0x56, 0x00, 0x00,                                  // 148 22050 Hz, 22201 B/s
    0x00, 0x04, 0x04, 0x00, 0x02, 0x00, 0xF9, 0x03,                                  // 156 1024, 4 bits, 2, 1017
    'd', 'a', 't', 'a', 0x00, 0x08, 0x00, 0x00,                                      // 164 data, 2048 bytes
};
// clang-format on

}  // namespace tonaro::test
