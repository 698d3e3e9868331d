#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/File.h"
#include "audio/WaveItem.h"
#include "palm/DoorbellDatabase.h"

// Sound database images built byte by byte from the layout, and the payloads they hold.
namespace tonaro::test {

// Format 0, division 96: a tempo, a Master Volume of 127 and one note of 384 ticks (2 s).
inline const Bytes kTune = {'M',  'T',  'h',  'd',  0,    0,    0,    6,    0,    0,    0,    1,    0,
                            96,   'M',  'T',  'r',  'k',  0,    0,    0,    30,   0x00, 0xFF, 0x51, 0x03,
                            0x07, 0xA1, 0x20, 0x00, 0xF0, 0x07, 0x7F, 0x7F, 0x04, 0x01, 0x00, 0x7F, 0xF7,
                            0x00, 0x90, 0x3C, 0x40, 0x83, 0x00, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};
// kTune without its Master Volume, as another program may have written it: installed again, it
// must not get one.
inline const Bytes kBareTune = {'M',  'T',  'h',  'd',  0,    0,    0,    6,    0,    0,    0,    1,    0,    96,
                                'M',  'T',  'r',  'k',  0,    0,    0,    20,   0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1,
                                0x20, 0x00, 0x90, 0x3C, 0x40, 0x83, 0x00, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};
// Format 0 that sets its own Master Volume of 100 before a note of 96 ticks (0.5 s).
inline const Bytes kOwnVolume = {'M',  'T',  'h',  'd',  0,    0,    0,    6,    0,    0,    0,    1,
                                 0,    96,   'M',  'T',  'r',  'k',  0,    0,    0,    23,   0x00, 0xF0,
                                 0x07, 0x7F, 0x7F, 0x04, 0x01, 0x00, 0x64, 0xF7, 0x00, 0x90, 0x3C, 0x40,
                                 0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00, 0x00};
inline const std::string kLongName = "A name of exactly thirty-one by";  // 31 bytes: no terminating zero

// The Doorbell sound's record payload: the IMA ADPCM RIFF file of two blocks.
inline Bytes DoorbellPayload() {
    CWaveItem item;
    CMemoryFile source(test::DoorbellWave());
    EXPECT_EQ(item.Load(source), kResultOk);
    CMemoryFile payload;
    EXPECT_EQ(item.WritePayload(payload), kResultOk);
    return payload.Bytes();
}

struct RecordSpec {
    std::string code;
    std::string name;
    Bytes payload;
    uint8_t headerLength = 38;
};

// A record as the layout has it: code, header length, a reserved byte, the 31-byte name field,
// a reserved byte, then the payload.
inline Bytes Record(const RecordSpec& spec) {
    Bytes record(spec.code.begin(), spec.code.end());
    record.push_back(spec.headerLength);
    record.push_back(0);
    Bytes name(31, 0);
    std::copy(spec.name.begin(), spec.name.end(), name.begin());
    record.insert(record.end(), name.begin(), name.end());
    record.push_back(0);
    record.insert(record.end(), spec.payload.begin(), spec.payload.end());
    return record;
}

inline void PutBe32(Bytes& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(value >> (24 - 8 * i));
}

// A database image built from the layout: header, record list, the two filler bytes many
// writers leave after it, then the records.
inline Bytes Database(const std::string& type, const std::string& creator, const std::vector<Bytes>& records) {
    Bytes image(78, 0);
    const std::string name = "Backup of sounds";
    std::copy(name.begin(), name.end(), image.begin());
    image[35] = 1;  // version
    std::copy(type.begin(), type.end(), image.begin() + 60);
    std::copy(creator.begin(), creator.end(), image.begin() + 64);
    image[77] = uint8_t(records.size());
    uint32_t offset = uint32_t(78 + 8 * records.size() + 2);
    for (size_t i = 0; i < records.size(); ++i) {
        Bytes entry(8, 0);
        PutBe32(entry, 0, offset);
        entry[4] = 0x40;
        entry[7] = uint8_t(i + 1);
        image.insert(image.end(), entry.begin(), entry.end());
        offset += uint32_t(records[i].size());
    }
    image.push_back(0);
    image.push_back(0);
    for (const Bytes& record : records) image.insert(image.end(), record.begin(), record.end());
    return image;
}

}  // namespace tonaro::test
