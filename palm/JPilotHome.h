#pragma once

#include <filesystem>
#include <optional>

namespace tonaro {

// J-Pilot, the sync tool of Linux users, installs at its next sync every file that its install
// list `jpilot.install` names, one absolute path a line. Our databases for it go to a folder of
// ours in J-Pilot's home folder.
class CJPilotHome {
public:
    // J-Pilot's home folder, `jpilotHome`/.jpilot when that variable is set and not empty, else
    // `home`/.jpilot; nothing unless that folder exists.
    static std::optional<CJPilotHome> Find(const char* jpilotHome, const char* home);
    // The same from $JPILOT_HOME and $HOME.
    static std::optional<CJPilotHome> FindFromEnvironment();
    // Where J-Pilot makes its home folder, from $JPILOT_HOME and $HOME, whether it exists or not;
    // empty when neither is set.
    static std::filesystem::path ExpectedFolder();

    explicit CJPilotHome(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path DatabaseFolder() const { return folder_ / "Tonaro2"; }
    std::filesystem::path InstallList() const { return folder_ / "jpilot.install"; }

private:
    std::filesystem::path folder_;
};

// J-Pilot reads its install list in lines of up to this many bytes.
inline constexpr size_t kMaxInstallListPath = 1000;

// Appends the absolute path of `database` as one line to the install list `list`, after the
// lines already there (ending an unterminated last line first). False, with the list as it was,
// when the path cannot be one line that J-Pilot reads (longer than kMaxInstallListPath, or
// holding a line break) or the list cannot take it.
bool AppendToInstallList(const std::filesystem::path& list, const std::filesystem::path& database);

}  // namespace tonaro
