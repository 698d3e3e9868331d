#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/LegacyCodePage.h"
#include "audio/ProgressState.h"

namespace tonaro::test {

// A command's test in a folder of its own below the system's temporary folder, named by the
// test's prefix and the process, emptied before and removed after each test. Names are stored
// in the Western code page unless a test chooses another.
class CliTestFolder : public ::testing::Test {
protected:
    explicit CliTestFolder(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override {
        SelectLegacyCodePage(LegacyCodePage::Windows1252);
        dir = std::filesystem::temp_directory_path() / (prefix_ + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        CProgressState::Global().EndProgress();
    }
    // Writes `bytes` to `name` below the folder, making the folders between; the file's path.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::filesystem::path path = dir / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        return path.string();
    }
    static std::vector<uint8_t> Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::filesystem::path dir;

private:
    std::string prefix_;
};

}  // namespace tonaro::test
