// Rows to install, and reading back what an installation wrote.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio/SmfItem.h"
#include "audio/WaveItem.h"
#include "palm/AudioRow.h"
#include "palm/InstallRun.h"
#include "palm/SoundDatabaseReader.h"

namespace tonaro {

using Bytes = std::vector<uint8_t>;

// A format-0 file with one note; its last byte tells the entries apart.
inline Bytes SmfBytes(uint8_t key) {
    return {'M', 'T', 'h', 'd', 0, 0, 0, 6,    0,    0,   0,    1,    0,    96,   'M',
            'T', 'r', 'k', 0,   0, 0, 8, 0x00, 0x90, key, 0x40, 0x00, 0xFF, 0x2F, 0x00};
}

inline std::unique_ptr<CAudioRow> SmfRow(const std::string& name, bool withBytes = true) {
    static uint8_t key = 0;
    auto item = std::make_unique<CSmfItem>();
    if (withBytes) item->SetSmfBytes(SmfBytes(++key & 0x7F).data(), 30);
    item->SetName(name);
    item->SetRecordCode(MakeFourCC("PMrc"));
    auto row = std::make_unique<CAudioRow>();
    row->InstallItem(std::move(item), AudioClass::Smf, "/music/" + name + ".mid");
    return row;
}

inline std::unique_ptr<CAudioRow> WaveRow(const std::string& name) {
    auto item = std::make_unique<CWaveItem>();
    AdpcmWaveFormat format;
    format.wave = {kWaveFormatImaAdpcm, 1, 11025, 5588, 512, 4, 2};
    format.samplesPerBlock = 1017;
    const Bytes block(512, 0x11);
    item->SetAdpcm(format, block.data(), uint32_t(block.size()));
    item->SetName(name);
    item->SetRecordCode(MakeFourCC("PArc"));
    auto row = std::make_unique<CAudioRow>();
    row->InstallItem(std::move(item), AudioClass::Wave, "/sounds/" + name + ".wav");
    return row;
}

// The rows of a list and the list the installation sees.
struct InstallRows {
    void Add(std::unique_ptr<CAudioRow> row, bool checked = true) {
        list.push_back({row.get(), checked});
        rows.push_back(std::move(row));
    }
    std::vector<std::unique_ptr<CAudioRow>> rows;
    std::vector<InstallListEntry> list;
};

inline Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Reads a written database back; it must be whole: as long as its entry's converted size, and
// readable by the database reader.
inline SoundDatabase ReadWrittenDatabase(const std::filesystem::path& path, const CAudioRow& row) {
    const Bytes bytes = ReadBytes(path);
    EXPECT_EQ(bytes.size(), row.ConvertedSize()) << path;
    SoundDatabase database;
    const SoundDatabaseRead read = ReadSoundDatabase(bytes, database);
    EXPECT_TRUE(read.Ok()) << path << ": " << read.reason;
    EXPECT_EQ(database.records.size(), read.Ok() ? 1u : 0u) << path;
    return database;
}

// The name bytes of a database's one record; empty when it has none.
inline std::string RecordName(const SoundDatabase& database) {
    return database.records.empty() ? std::string() : database.records[0].name;
}

// The names in a folder, sorted.
inline std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace tonaro
