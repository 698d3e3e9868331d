/*
 * Locates J-Pilot's home folder from two environment values and appends database paths to its
 * install list. Appending keeps the list line-based: it first ends an unterminated last line. If
 * the write fails, it truncates the list back to its old size, or removes a list it created.
 */
#include "palm/JPilotHome.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

namespace tonaro {

namespace fs = std::filesystem;

namespace {

fs::path HomeFolder(const char* jpilotHome, const char* home) {
    // An empty JPILOT_HOME counts as unset, so HOME is used; with neither set, the empty path
    // means no home.
    const char* base = jpilotHome && *jpilotHome ? jpilotHome : home;
    if (!base || !*base) return {};
    return fs::path(base) / ".jpilot";
}

}  // namespace

std::optional<CJPilotHome> CJPilotHome::Find(const char* jpilotHome, const char* home) {
    const fs::path folder = HomeFolder(jpilotHome, home);
    std::error_code error;
    // Only an existing directory counts; a filesystem error reading it is treated as absent.
    if (folder.empty() || !fs::is_directory(folder, error)) return std::nullopt;
    return CJPilotHome(folder);
}

std::optional<CJPilotHome> CJPilotHome::FindFromEnvironment() {
    return Find(std::getenv("JPILOT_HOME"), std::getenv("HOME"));
}

fs::path CJPilotHome::ExpectedFolder() {
    return HomeFolder(std::getenv("JPILOT_HOME"), std::getenv("HOME"));
}

namespace {

bool EndsWithLineFeed(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Called only when the list is not empty, so one byte back from the end is its last byte.
    in.seekg(-1, std::ios::end);
    return in.get() == '\n';
}

}  // namespace

bool AppendToInstallList(const fs::path& list, const fs::path& database) {
    std::error_code error;
    const std::string path = fs::absolute(database, error).string();
    // A relative database path is resolved against the current directory, because the list holds
    // absolute paths.
    if (error || path.size() > kMaxInstallListPath || path.find_first_of("\r\n") != std::string::npos) return false;
    const bool existed = fs::exists(list, error);
    // The size before appending is kept so that a failed write can be cut back to it.
    const std::uintmax_t size = existed ? fs::file_size(list, error) : 0;
    if (error) return false;

    std::string text = size > 0 && !EndsWithLineFeed(list) ? "\n" : "";
    text += path + '\n';
    std::ofstream out(list, std::ios::binary | std::ios::app);
    out.write(text.data(), std::streamsize(text.size()));
    out.close();
    if (out) return true;
    // A cut line could name another file: take back whatever part of it went out.
    if (existed) {
        fs::resize_file(list, size, error);
    } else {
        fs::remove(list, error);
    }
    return false;
}

}  // namespace tonaro
