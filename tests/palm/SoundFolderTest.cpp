/*
 * Tests how the entry loader refuses paths it cannot read and how the folder lister finds sound
 * files below a folder. Each test gets a fresh temporary root that it fills with one-byte files,
 * links, pipes and folders with no permissions. The tests then check the reasons, statuses, sorted
 * file lists and stop flags that come back. Results depend on whether the process runs as root,
 * because root ignores permission bits, so those cases choose their expectations from the
 * effective user id.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "palm/EntryLoader.h"
#include "palm/SoundFolder.h"

namespace tonaro {
namespace {

namespace fs = std::filesystem;

class SoundFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel test processes apart, and removing the folder first clears
        // anything a crashed run with the same id left behind.
        root_ = fs::temp_directory_path() / ("tonaro-sound-folder-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override {
        std::error_code ignored;
        // Without restored permissions a locked folder could not be entered and remove_all would
        // fail for a non-root user; the error is ignored because most tests never make "locked".
        fs::permissions(root_ / "locked", fs::perms::owner_all, ignored);
        fs::remove_all(root_);
    }
    // Writes one byte, so a file named like a sound exists but holds no recognizable format, as
    // the text.mid case relies on; missing parent folders are created first.
    std::string Touch(const std::string& relative) {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << "x";
        return (root_ / relative).string();
    }
    // Makes paths relative to the root so the expected lists do not depend on the per-process
    // temporary path.
    std::vector<std::string> Relative(const std::vector<std::string>& paths) const {
        std::vector<std::string> relative;
        for (const std::string& path : paths) relative.push_back(fs::path(path).lexically_relative(root_).string());
        return relative;
    }

    fs::path root_;
};

// Files that cannot be read are refused with the system's reason, before any loader sees them.
TEST_F(SoundFolderTest, UnreadableFilesCarryTheSystemsReason) {
    const std::string fifo = (root_ / "pipe.wav").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string locked = Touch("locked.mid");
    fs::permissions(locked, fs::perms::none);
    // As root the locked file still opens, so it fails only as an unknown format, with an empty
    // reason.
    const bool privileged = ::geteuid() == 0;
    const struct {
        std::string path;
        EntryLoadStatus status;
        std::string reason;
    } kCases[] = {
        {(root_ / "gone.mid").string(), EntryLoadStatus::kCannotOpen, std::strerror(ENOENT)},
        {root_.string(), EntryLoadStatus::kCannotOpen, std::strerror(EISDIR)},
        {"/dev/null", EntryLoadStatus::kNotRegularFile, "not a regular file"},
        {fifo, EntryLoadStatus::kNotRegularFile, "not a regular file"},  // opening it would wait for a writer
        {locked, privileged ? EntryLoadStatus::kUnsupported : EntryLoadStatus::kCannotOpen,
         privileged ? "" : std::strerror(EACCES)},
        {Touch("text.mid"), EntryLoadStatus::kUnsupported, ""},  // a format fault, not a read fault
    };
    for (const auto& c : kCases) {
        const EntryLoad load = LoadEntry(c.path);
        EXPECT_EQ(load.status, c.status) << c.path;
        EXPECT_EQ(ReadFailureReason(load), c.reason) << c.path;
        EXPECT_FALSE(load.row) << c.path;
    }
}

// The expected order puts "Z.WAV" before "a.midi", as a byte-wise path comparison does. Extensions
// match in any case, "mid" has no extension, "c.ogg.txt" ends in txt, and hidden files are kept.
TEST_F(SoundFolderTest, ListsSoundFilesBelowTheFolderByExtensionSortedByPath) {
    Touch("b/song.MID");
    Touch("b/c/deep.wav");
    Touch("a.midi");
    Touch("Z.WAV");
    Touch("b/Backup.PDB");
    Touch("notes.txt");
    Touch("mid");
    Touch("b/.hidden.mid");
    Touch("b/Song.Mp3");
    Touch("c.flac");
    Touch("c.ogg.txt");
    fs::create_directories(root_ / "empty.wav");  // a folder named like a sound is walked, not listed
    // Returning true each time lets the walk run to the end.
    const SoundFolderListing listing = ListSoundFiles(root_.string(), [] { return true; });
    EXPECT_EQ(Relative(listing.files),
              (std::vector<std::string>{"Z.WAV", "a.midi", "b/.hidden.mid", "b/Backup.PDB", "b/Song.Mp3",
                                        "b/c/deep.wav", "b/song.MID", "c.flac"}));
    EXPECT_EQ(listing.systemError, 0);
    EXPECT_FALSE(listing.stopped);
}

// A link back up the tree would make the walk endless; links to files are ordinary entries.
TEST_F(SoundFolderTest, FollowsLinksToFilesButNotToFolders) {
    Touch("a/one.mid");
    fs::create_directory_symlink(root_, root_ / "a" / "loop");
    fs::create_directory_symlink(root_ / "a", root_ / "elsewhere");
    fs::create_symlink(root_ / "a" / "one.mid", root_ / "link.mid");
    // The dangling link points at nothing, and it is expected to be absent from the listing.
    fs::create_symlink(root_ / "nowhere.mid", root_ / "dangling.mid");
    const SoundFolderListing listing = ListSoundFiles(root_.string(), [] { return true; });
    EXPECT_EQ(Relative(listing.files), (std::vector<std::string>{"a/one.mid", "link.mid"}));
    // The folder given may itself be a link.
    EXPECT_EQ(ListSoundFiles((root_ / "elsewhere").string(), [] { return true; }).files,
              std::vector<std::string>{(root_ / "elsewhere" / "one.mid").string()});
}

TEST_F(SoundFolderTest, StopsWhenAskedAndKeepsWhatItFound) {
    for (int i = 0; i < 10; ++i) Touch("s" + std::to_string(i) + ".mid");
    int asked = 0;
    // The first four calls return true and the fifth returns false; the test expects the walk to
    // stop at that call, keeping the four files found before it.
    const SoundFolderListing listing = ListSoundFiles(root_.string(), [&asked] { return ++asked <= 4; });
    EXPECT_TRUE(listing.stopped);
    EXPECT_EQ(asked, 5);
    EXPECT_EQ(listing.files.size(), 4u);
}

TEST_F(SoundFolderTest, AFolderWithoutSoundFilesOrUnreadableSaysWhy) {
    Touch("locked/inside.mid");
    fs::permissions(root_ / "locked", fs::perms::none);
    const bool privileged = ::geteuid() == 0;
    const struct {
        fs::path folder;
        int systemError;
        std::string reason;
    } kCases[] = {
        {root_ / "gone", ENOENT, std::strerror(ENOENT)},
        {root_ / "locked", privileged ? 0 : EACCES, privileged ? "" : std::strerror(EACCES)},
    };
    for (const auto& c : kCases) {
        const SoundFolderListing listing = ListSoundFiles(c.folder.string(), [] { return true; });
        EXPECT_EQ(listing.systemError, c.systemError) << c.folder;
        if (!c.reason.empty()) {
            EXPECT_EQ(FolderFailureReason(listing), c.reason) << c.folder;
        }
    }
    fs::create_directories(root_ / "quiet");
    Touch("quiet/readme.txt");
    const SoundFolderListing quiet = ListSoundFiles((root_ / "quiet").string(), [] { return true; });
    EXPECT_TRUE(quiet.files.empty());
    EXPECT_EQ(FolderFailureReason(quiet), "no MIDI or sound files in this folder");
    // Below the top, a folder that cannot be read is passed over.
    if (!privileged) {
        // Under the root, only the locked folder holds a sound file, so skipping it silently
        // leaves the list empty.
        EXPECT_TRUE(ListSoundFiles(root_.string(), [] { return true; }).files.empty());
    }
}

}  // namespace
}  // namespace tonaro
