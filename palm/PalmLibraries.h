#pragma once

#include <optional>

#include "palm/PalmDesktopApi.h"

namespace tonaro {

// Sets `slot` to the export `name` when the module has it with that signature.
template <typename Signature>
bool ResolveExport(const CLibraryModule& module, std::string_view name, std::function<Signature>& slot) {
    PalmExport found = module.Find(name);
    auto* function = std::get_if<std::function<Signature>>(&found);
    if (!function || !*function) return false;
    slot = std::move(*function);
    return true;
}

// One Palm Desktop library bound at run time. `Exports::Resolve` looks the functions up in the
// library's order and stops at the first missing one; only when all are found is the library
// bound. A library lacking a function stays loaded, unbound, until it is unloaded.
template <typename Exports>
class CPalmLibrary {
public:
    CPalmLibrary(const CLibraryLoader& loader, const char* fileName) : loader_(loader), fileName_(fileName) {}
    CPalmLibrary(const CPalmLibrary&) = delete;
    CPalmLibrary& operator=(const CPalmLibrary&) = delete;

    // Frees any earlier binding, then loads the library from `folder`; true when bound.
    bool Load(const std::string& folder) {
        Unload();
        module_ = loader_.Open(folder, fileName_);
        if (module_) exports_ = Exports::Resolve(*module_);
        return IsBound();
    }
    void Unload() {
        exports_.reset();
        module_.reset();
    }
    bool IsBound() const { return exports_.has_value(); }

protected:
    // Calls one function of the library, or answers kPalmFunctionMissing while unbound.
    template <typename Signature, typename... Args>
    int32_t Forward(std::function<Signature> Exports::*function, Args... args) const {
        return exports_ ? ((*exports_).*function)(args...) : kPalmFunctionMissing;
    }

private:
    const CLibraryLoader& loader_;  // outlives the binding
    const char* fileName_;
    std::unique_ptr<CLibraryModule> module_;
    std::optional<Exports> exports_;
};

struct UserDataExports {
    std::function<PalmCountFn> getUserCount;
    std::function<PalmUserIdFn> getUserId;
    std::function<PalmUserTextFn> getUserName;
    std::function<PalmUserTextFn> getUserDirectory;
    std::function<PalmRootFn> getRootDirectory;

    static std::optional<UserDataExports> Resolve(const CLibraryModule& module);
};

// The user library: the users of Palm Desktop and their folders.
class CUserData : public CPalmLibrary<UserDataExports> {
public:
    explicit CUserData(const CLibraryLoader& loader) : CPalmLibrary(loader, kUserDataLibrary) {}

    // The user count, to be taken as a signed 16-bit number.
    int32_t UmGetUserCount() const { return Forward(&UserDataExports::getUserCount); }
    int32_t UmGetUserID(int16_t index, uint32_t* userId) const {
        return Forward(&UserDataExports::getUserId, index, userId);
    }
    int32_t UmGetUserName(uint32_t userId, char* text, int32_t* size) const {
        return Forward(&UserDataExports::getUserName, userId, text, size);
    }
    int32_t UmGetUserDirectory(uint32_t userId, char* text, int32_t* size) const {
        return Forward(&UserDataExports::getUserDirectory, userId, text, size);
    }
    int32_t UmGetRootDirectory(char* text, int32_t* size) const {
        return Forward(&UserDataExports::getRootDirectory, text, size);
    }
};

struct InstallAideExports {
    std::function<PalmCountFn> getInstallConduitCount;
    std::function<PalmConduitInfoFn> getInstallConduitInfo;
    std::function<PalmInstallMaskFn> isInstallMaskSet;
    std::function<PalmInstallMaskFn> resetInstallMask;

    static std::optional<InstallAideExports> Resolve(const CLibraryModule& module);
};

// The install aide: the install conduits and the users' install masks.
class CInstallAide : public CPalmLibrary<InstallAideExports> {
public:
    explicit CInstallAide(const CLibraryLoader& loader) : CPalmLibrary(loader, kInstallAideLibrary) {}

    int32_t PltGetInstallConduitCount() const { return Forward(&InstallAideExports::getInstallConduitCount); }
    int32_t PltGetInstallConduitInfo(int32_t index, uint8_t* record, int32_t* size) const {
        return Forward(&InstallAideExports::getInstallConduitInfo, index, record, size);
    }
    // 0 when the mask is not set.
    int32_t PltIsInstallMaskSet(const char* userName, uint32_t mask) const {
        return Forward(&InstallAideExports::isInstallMaskSet, userName, mask);
    }
    int32_t PltResetInstallMask(const char* userName, uint32_t mask) const {
        return Forward(&InstallAideExports::resetInstallMask, userName, mask);
    }
};

}  // namespace tonaro
