// Where the synthesizer library is looked for, on disk as a build tree and an install lay it out.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "preview/SynthLibrary.h"
#include "synth/Mevo22kApi.h"

namespace tonaro {
namespace {

namespace fs = std::filesystem;

const fs::path kBuiltLibrary = fs::path(TONARO_BIN_DIR) / kSynthLibraryName;

// A prefix with a program folder bin/ and the package's private library folder.
class SynthLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        prefix = fs::temp_directory_path() / ("tonaro-synth-library-" + std::to_string(::getpid()));
        fs::create_directories(Programs());
        fs::create_directories(Installed().parent_path());
    }
    void TearDown() override { fs::remove_all(prefix); }

    fs::path Programs() const { return prefix / "bin"; }
    fs::path Installed() const { return prefix / TONARO_INSTALL_SYNTHDIR / kSynthLibraryName; }
    // The file that a program in bin/ loads, as the loader was asked for it.
    std::string Loaded() const { return CSynthLibrary(SynthLibraryCandidates(Programs().string())).Path(); }
    static bool Same(const std::string& loaded, const fs::path& file) {
        std::error_code error;
        return fs::equivalent(loaded, file, error);
    }

    fs::path prefix;
};

// What the loader's own search gives for the bare name when called from here: the built library
// through the tests' RUNPATH, or nothing under AddressSanitizer, whose dlopen is the caller the
// loader takes the RUNPATH from.
std::string LoadersSearch() {
    void* handle = ::dlopen(kSynthLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return "";
    ::dlclose(handle);
    return kSynthLibraryName;
}

TEST_F(SynthLibraryTest, TheProgramsFolderComesBeforeTheInstalledFolderBeforeTheLoadersSearch) {
    // Nothing under the prefix: the bare name, left to the loader's own search.
    EXPECT_EQ(Loaded(), LoadersSearch());
    fs::copy_file(kBuiltLibrary, Installed());
    EXPECT_PRED2(Same, Loaded(), Installed());
    fs::copy_file(kBuiltLibrary, Programs() / kSynthLibraryName);
    EXPECT_PRED2(Same, Loaded(), Programs() / kSynthLibraryName);
}

TEST_F(SynthLibraryTest, ALoadedLibraryResolvesItsExportsAndAMissingOneNothing) {
    fs::copy_file(kBuiltLibrary, Installed());
    const CSynthLibrary library(SynthLibraryCandidates(Programs().string()));
    ASSERT_TRUE(library.IsLoaded());
    EXPECT_NE(library.Resolve<GenerateFn>("Generate"), nullptr);
    EXPECT_EQ(library.Resolve<GenerateFn>("NoSuchExport"), nullptr);

    const CSynthLibrary missing({(Programs() / kSynthLibraryName).string()});
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_EQ(missing.Path(), "");
    EXPECT_EQ(missing.Resolve<GenerateFn>("Generate"), nullptr);
}

TEST(SynthLibraryCandidates, WithoutAProgramFolderOnlyTheLoadersSearchIsLeft) {
    EXPECT_EQ(SynthLibraryCandidates(""), std::vector<std::string>{kSynthLibraryName});
}

}  // namespace
}  // namespace tonaro
