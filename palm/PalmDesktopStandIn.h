#pragma once

#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "palm/JPilotHome.h"
#include "palm/PalmDesktopApi.h"

namespace tonaro {

// The Palm Desktop libraries served from a folder, where Palm Desktop itself is not installed.
// Every sub-folder of the Palm Desktop folder is a user whose name and user directory are the
// folder's name (hidden folders are not users), in the byte order of the names; the root
// directory is the folder with a trailing separator; one install conduit takes "*.prc;*.pdb;*.pqa"
// into the folder "Install" of a user's folder. Where J-Pilot's home exists, a user "J-Pilot"
// follows the others, even without a Palm Desktop folder; its databases go through J-Pilot's
// home (CInstallUserChoice), so it has no user directory. The folder is read at every call, so
// users added while the program runs are offered.
//
// A user's ID is a hash of its folder name, so it still names that folder when others come and
// go; a name whose hash an earlier name holds takes the next free number. The folder itself is
// the install queue, so the install mask (kInstallMask) always counts as set and
// PltResetInstallMask has nothing to do.
class CPalmDesktopStandIn {
public:
    static constexpr uint32_t kJPilotUserId = 0x40000000;  // above every folder user's ID
    static constexpr const char* kJPilotUserName = "J-Pilot";
    static constexpr const char* kConduitFolder = "Install";
    static constexpr const char* kConduitExtensions = "*.prc;*.pdb;*.pqa";
    static constexpr uint32_t kInstallMask = 1;
    static constexpr int32_t kFailed = -1;

    // `palmFolder` empty: no Palm Desktop folder, J-Pilot's user only.
    CPalmDesktopStandIn(std::string palmFolder, std::optional<CJPilotHome> jpilot)
        : palmFolder_(std::move(palmFolder)), jpilot_(std::move(jpilot)) {}

    int32_t UmGetUserCount() const;
    int32_t UmGetUserID(int16_t index, uint32_t* userId) const;
    int32_t UmGetUserName(uint32_t userId, char* text, int32_t* size) const;
    int32_t UmGetUserDirectory(uint32_t userId, char* text, int32_t* size) const;
    int32_t UmGetRootDirectory(char* text, int32_t* size) const;
    int32_t PltGetInstallConduitCount() const;
    int32_t PltGetInstallConduitInfo(int32_t index, uint8_t* record, int32_t* size) const;
    int32_t PltIsInstallMaskSet(const char* userName, uint32_t mask) const;
    int32_t PltResetInstallMask(const char* userName, uint32_t mask) const;

    // Whether `name` can be a user of a Palm Desktop folder: one visible sub-folder's name.
    static bool IsUserFolderName(const std::string& name);
    // Makes the user `name` in the Palm Desktop folder `palmFolder` (an existing user is fine); the
    // error of making its folder otherwise.
    static std::error_code MakeUser(const std::string& palmFolder, const std::string& name);

private:
    struct User {
        std::string name;
        uint32_t id;
    };
    std::vector<User> Users() const;
    std::optional<User> FindUser(uint32_t userId) const;

    std::string palmFolder_;
    std::optional<CJPilotHome> jpilot_;
};

// Serves both libraries from the stand-in of a folder: refuses only when that is no folder and
// J-Pilot's home does not exist either.
class CStandInLoader : public CLibraryLoader {
public:
    explicit CStandInLoader(std::optional<CJPilotHome> jpilot) : jpilot_(std::move(jpilot)) {}
    std::unique_ptr<CLibraryModule> Open(const std::string& folder, const char* fileName) const override;

private:
    std::optional<CJPilotHome> jpilot_;
};

}  // namespace tonaro
