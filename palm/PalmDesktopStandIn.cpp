/*
 * Serves the nine Palm library functions from a plain folder: each subfolder whose name does not
 * start with a dot is a user, and a J-Pilot home, when given, adds one more user. Users are
 * rebuilt from the folder on every call and sorted by name, with IDs hashed from the names, so the
 * same set of folders gives the same IDs each time. CStandInLoader opens one CStandInModule per
 * library file name. The module resolves exported names through a table that binds each name to a
 * CPalmDesktopStandIn member.
 */
#include "palm/PalmDesktopStandIn.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <system_error>
#include <unordered_set>

namespace tonaro {

namespace fs = std::filesystem;

namespace {

// Clears the top two bits; the collision step in Users wraps within this same mask.
constexpr uint32_t kFolderUserIdMask = 0x3FFFFFFF;

// FNV-1a over the name's bytes, kept below the J-Pilot user's ID.
uint32_t FolderUserId(const std::string& name) {
    uint32_t hash = 2166136261u;
    // The per-byte FNV-1a step: xor in the byte, then multiply, wrapping modulo 2^32.
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash & kFolderUserIdMask;
}

std::vector<std::string> SubFolderNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // An iteration error ends the listing quietly with the names read so far; a missing folder
    // gives none.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        std::error_code typeError;
        // A failed type query counts as not a directory.
        if (!name.starts_with('.') && it->is_directory(typeError)) names.push_back(std::move(name));
    }
    // Sorting fixes the order that user indexes and ID collision steps follow.
    std::sort(names.begin(), names.end());
    return names;
}

// Copies `value` with its terminating zero; `size` holds the buffer's bytes and receives the
// bytes used, or those needed when the buffer is too small.
int32_t CopyText(const std::string& value, char* text, int32_t* size) {
    if (!text || !size) return CPalmDesktopStandIn::kFailed;
    const auto needed = int32_t(value.size() + 1);
    // For example, "abc" needs 4 bytes: with *size 3 the call fails and sets *size to 4.
    if (*size < needed) {
        *size = needed;
        return CPalmDesktopStandIn::kFailed;
    }
    std::memcpy(text, value.c_str(), size_t(needed));
    *size = needed;
    return 0;
}

class CStandInModule : public CLibraryModule {
public:
    CStandInModule(std::string library, CPalmDesktopStandIn standIn)
        : library_(std::move(library)), standIn_(std::move(standIn)) {}
    PalmExport Find(std::string_view name) const override;

private:
    std::string library_;
    CPalmDesktopStandIn standIn_;
};

template <typename Signature, auto Method>
PalmExport Export(const CPalmDesktopStandIn& standIn) {
    // The bound pointer refers to the module's own CPalmDesktopStandIn, so the function is usable
    // only while that module lives.
    return std::function<Signature>(std::bind_front(Method, &standIn));
}

struct StandInExport {
    std::string_view library;
    std::string_view name;
    PalmExport (*make)(const CPalmDesktopStandIn&);
};

using S = CPalmDesktopStandIn;
// Each name is matched together with its library, so UmGetUserCount resolves only in the user
// library's module.
constexpr StandInExport kExports[] = {
    {kUserDataLibrary, "UmGetUserCount", &Export<PalmCountFn, &S::UmGetUserCount>},
    {kUserDataLibrary, "UmGetUserID", &Export<PalmUserIdFn, &S::UmGetUserID>},
    {kUserDataLibrary, "UmGetUserName", &Export<PalmUserTextFn, &S::UmGetUserName>},
    {kUserDataLibrary, "UmGetUserDirectory", &Export<PalmUserTextFn, &S::UmGetUserDirectory>},
    {kUserDataLibrary, "UmGetRootDirectory", &Export<PalmRootFn, &S::UmGetRootDirectory>},
    {kInstallAideLibrary, "PltGetInstallConduitCount", &Export<PalmCountFn, &S::PltGetInstallConduitCount>},
    {kInstallAideLibrary, "PltGetInstallConduitInfo", &Export<PalmConduitInfoFn, &S::PltGetInstallConduitInfo>},
    {kInstallAideLibrary, "PltIsInstallMaskSet", &Export<PalmInstallMaskFn, &S::PltIsInstallMaskSet>},
    {kInstallAideLibrary, "PltResetInstallMask", &Export<PalmInstallMaskFn, &S::PltResetInstallMask>},
};

PalmExport CStandInModule::Find(std::string_view name) const {
    for (const StandInExport& entry : kExports)
        if (entry.library == library_ && entry.name == name) return entry.make(standIn_);
    // An unknown name gives monostate, the alternative that marks a missing export.
    return {};
}

}  // namespace

std::vector<CPalmDesktopStandIn::User> CPalmDesktopStandIn::Users() const {
    std::vector<User> users;
    std::unordered_set<uint32_t> taken;
    if (!palmFolder_.empty()) {
        for (std::string& name : SubFolderNames(palmFolder_)) {
            uint32_t id = FolderUserId(name);
            while (!taken.insert(id).second) id = (id + 1) & kFolderUserIdMask;
            users.push_back({std::move(name), id});
        }
    }
    // The J-Pilot user comes after every folder user.
    if (jpilot_) users.push_back({kJPilotUserName, kJPilotUserId});
    return users;
}

std::optional<CPalmDesktopStandIn::User> CPalmDesktopStandIn::FindUser(uint32_t userId) const {
    for (User& user : Users())
        if (user.id == userId) return std::move(user);
    return std::nullopt;
}

int32_t CPalmDesktopStandIn::UmGetUserCount() const {
    // Capped at INT16_MAX because UmGetUserID takes a signed 16-bit index.
    return int32_t(std::min<size_t>(Users().size(), INT16_MAX));
}

int32_t CPalmDesktopStandIn::UmGetUserID(int16_t index, uint32_t* userId) const {
    const std::vector<User> users = Users();
    if (!userId || index < 0 || size_t(index) >= users.size()) return kFailed;
    *userId = users[size_t(index)].id;
    return 0;
}

int32_t CPalmDesktopStandIn::UmGetUserName(uint32_t userId, char* text, int32_t* size) const {
    const std::optional<User> user = FindUser(userId);
    return user ? CopyText(user->name, text, size) : kFailed;
}

int32_t CPalmDesktopStandIn::UmGetUserDirectory(uint32_t userId, char* text, int32_t* size) const {
    const std::optional<User> user = FindUser(userId);
    // A folder user's directory is its name; the J-Pilot user has no folder here, so the query
    // fails for it.
    return user && user->id != kJPilotUserId ? CopyText(user->name, text, size) : kFailed;
}

int32_t CPalmDesktopStandIn::UmGetRootDirectory(char* text, int32_t* size) const {
    if (palmFolder_.empty()) return kFailed;
    // Adds a trailing separator only when one is missing, since callers append the user directory
    // directly to the root.
    const bool ends = palmFolder_.back() == char(fs::path::preferred_separator);
    return CopyText(ends ? palmFolder_ : palmFolder_ + char(fs::path::preferred_separator), text, size);
}

int32_t CPalmDesktopStandIn::PltGetInstallConduitCount() const {
    // A single conduit, so PltGetInstallConduitInfo accepts only index 0.
    return 1;
}

int32_t CPalmDesktopStandIn::PltGetInstallConduitInfo(int32_t index, uint8_t* record, int32_t* size) const {
    if (index != 0 || !record || !size || *size < int32_t(kConduitRecordBytes)) return kFailed;
    // Zeroed first so each field is terminated and every unused byte reads as empty.
    std::memset(record, 0, kConduitRecordBytes);
    std::strcpy(reinterpret_cast<char*>(record + kConduitFolderOffset), kConduitFolder);
    std::strcpy(reinterpret_cast<char*>(record + kConduitExtensionOffset), kConduitExtensions);
    std::memcpy(record + kConduitMaskOffset, &kInstallMask, sizeof kInstallMask);
    *size = int32_t(kConduitRecordBytes);
    return 0;
}

int32_t CPalmDesktopStandIn::PltIsInstallMaskSet(const char* /*userName*/, uint32_t /*mask*/) const {
    // Always answers that the mask is set, so ResetInstallMaskIfUnset never calls the reset.
    return 1;
}

int32_t CPalmDesktopStandIn::PltResetInstallMask(const char* /*userName*/, uint32_t /*mask*/) const {
    return 0;
}

bool CPalmDesktopStandIn::IsUserFolderName(const std::string& name) {
    // Rejects names that would be empty, hidden by SubFolderNames (leading dot, which also covers
    // ".."), split by a separator or cut by a zero byte.
    return !name.empty() && !name.starts_with('.') && name.find('/') == std::string::npos &&
           name.find(char(fs::path::preferred_separator)) == std::string::npos && name.find('\0') == std::string::npos;
}

std::error_code CPalmDesktopStandIn::MakeUser(const std::string& palmFolder, const std::string& name) {
    if (!IsUserFolderName(name)) return std::make_error_code(std::errc::invalid_argument);
    std::error_code error;
    // Creates one level only; an existing folder gives no error and simply stays the same user.
    fs::create_directory(fs::path(palmFolder) / name, error);
    return error;
}

std::unique_ptr<CLibraryModule> CStandInLoader::Open(const std::string& folder, const char* fileName) const {
    std::error_code error;
    // A missing or empty folder still yields a module when a J-Pilot home exists, serving only the
    // J-Pilot user.
    const bool palmFolder = !folder.empty() && fs::is_directory(folder, error);
    if (!palmFolder && !jpilot_) return nullptr;
    // The file name decides which table entries the module resolves.
    return std::make_unique<CStandInModule>(fileName, CPalmDesktopStandIn(palmFolder ? folder : "", jpilot_));
}

}  // namespace tonaro
