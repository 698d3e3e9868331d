/*
 * Writes a file under a hidden random name beside its final name and moves it onto that name only
 * when told. Create makes the temporary file and File gives its stream. Finish then Commit must
 * follow in that order, because Commit refuses unless Finish succeeded. The destructor removes the
 * temporary file whenever Commit did not succeed.
 */
#include "palm/WholeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

namespace tonaro {

namespace fs = std::filesystem;

namespace {

constexpr int kNameAttempts = 100;

// Six letters or digits, as mkstemp makes them.
std::string RandomSuffix() {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Seeded once per thread and kept for later calls.
    thread_local std::mt19937 engine{std::random_device{}()};
    // sizeof counts the terminator, so sizeof - 2 is the index of the last letter.
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    std::string suffix(6, ' ');
    for (char& c : suffix) c = kLetters[pick(engine)];
    return suffix;
}

}  // namespace

std::unique_ptr<CWholeFile> CWholeFile::Create(const fs::path& finalPath, int& error) {
    std::error_code typeError;
    // Preset, so the directory refusal just below returns EISDIR.
    error = EISDIR;
    if (fs::is_directory(finalPath, typeError)) return nullptr;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        fs::path temporary = finalPath;
        temporary.replace_filename("." + finalPath.filename().string() + "." + RandomSuffix());
        // Created new, with the mode an ordinary new file gets under the user's umask.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            error = errno;
            // O_EXCL fails on a name that is already taken, so another suffix is tried; after 100
            // collisions Create gives up with EEXIST in error.
            if (error == EEXIST) continue;
            return nullptr;
        }
        std::FILE* stream = ::fdopen(fd, "wb");
        if (!stream) {
            error = errno;
            ::close(fd);
            // Removing it keeps the empty temporary file from being left behind.
            fs::remove(temporary, typeError);
            return nullptr;
        }
        error = 0;
        return std::unique_ptr<CWholeFile>(new CWholeFile(finalPath, std::move(temporary), CDiskFile::Adopt(stream)));
    }
    return nullptr;
}

CWholeFile::~CWholeFile() {
    file_->Close();
    if (committed_) return;
    std::error_code ignored;
    fs::remove(temporaryPath_, ignored);
}

bool CWholeFile::Finish() {
    // Close runs even when Sync failed, so the descriptor is released either way.
    const bool synced = file_->Sync();
    finished_ = file_->Close() && synced;
    return finished_;
}

bool CWholeFile::Commit() {
    if (!finished_) return false;
    // std::rename replaces an existing final name. On failure the temporary file stays until the
    // destructor removes it.
    if (std::rename(temporaryPath_.c_str(), finalPath_.c_str()) != 0) {
        error_ = errno;
        return false;
    }
    committed_ = true;
    return true;
}

}  // namespace tonaro
