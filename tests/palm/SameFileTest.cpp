#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "palm/SameFile.h"

namespace tonaro {
namespace {

namespace fs = std::filesystem;

class SameFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("tonaro-same-file-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::create_directories(root_ / "a");
        std::ofstream(root_ / "song.mid") << "one";
        std::ofstream(root_ / "SONG.MID") << "two";
        std::ofstream(root_ / "a" / "tune.mid") << "three";
        fs::create_symlink(root_ / "song.mid", root_ / "link.mid");
        fs::create_directory_symlink(root_ / "a", root_ / "b");
        fs::create_hard_link(root_ / "a" / "tune.mid", root_ / "hard.mid");
    }
    void TearDown() override { fs::remove_all(root_); }
    std::string At(const std::string& relative) const { return (root_ / relative).string(); }

    fs::path root_;
};

TEST_F(SameFileTest, ComparesFilesAsTheFileSystemDoes) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } kCases[] = {
        {"song.mid", "song.mid", true},
        {"song.mid", "SONG.MID", false},      // two files that differ in letter case
        {"song.mid", "a/../song.mid", true},  // another spelling
        {"song.mid", "./a/./../song.mid", true},
        {"song.mid", "link.mid", true},      // a symbolic link to it
        {"a/tune.mid", "b/tune.mid", true},  // through a linked folder
        {"a/tune.mid", "hard.mid", true},    // a second name of the same file
        {"a/tune.mid", "song.mid", false},
        {"gone.mid", "a/../gone.mid", true},  // gone: the canonical spellings agree
        {"gone.mid", "GONE.MID", false},
        {"gone.mid", "song.mid", false},
        {"b/gone.mid", "a/gone.mid", true},  // gone, in a linked folder that exists
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(IsSameFile(At(c.a), At(c.b)), c.same) << c.a << " vs " << c.b;
        EXPECT_EQ(IsSameFile(At(c.b), At(c.a)), c.same) << c.b << " vs " << c.a;
    }
}

}  // namespace
}  // namespace tonaro
