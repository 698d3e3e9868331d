#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace tonaro {

// The nine functions of the Palm Desktop libraries as the program calls them: the user library
// (users and their folders) and the install aide (install conduits). Results are negative on
// failure; text goes into the caller's buffer with its in/out size in bytes.

// UmGetUserCount, PltGetInstallConduitCount
using PalmCountFn = int32_t();
// UmGetUserID
using PalmUserIdFn = int32_t(int16_t index, uint32_t* userId);
// UmGetUserName, UmGetUserDirectory
using PalmUserTextFn = int32_t(uint32_t userId, char* text, int32_t* size);
// UmGetRootDirectory
using PalmRootFn = int32_t(char* text, int32_t* size);
// PltGetInstallConduitInfo
using PalmConduitInfoFn = int32_t(int32_t index, uint8_t* record, int32_t* size);
// PltIsInstallMaskSet, PltResetInstallMask
using PalmInstallMaskFn = int32_t(const char* userName, uint32_t mask);

// What every forwarder answers while its library is not bound.
inline constexpr int32_t kPalmFunctionMissing = -530;

inline constexpr const char* kUserDataLibrary = "USERDATA.DLL";
inline constexpr const char* kInstallAideLibrary = "INSTAIDE.DLL";

// Buffers of the text queries and the value "Path" that names the Palm Desktop folder.
inline constexpr size_t kPalmTextBytes = 260;

// The record of one install conduit: zero-terminated folder name at 0, zero-terminated extension
// text ("*.prc;*.pdb") at 64, install mask (32 bits, the machine's byte order) at 316.
inline constexpr size_t kConduitRecordBytes = 840;
inline constexpr size_t kConduitFolderOffset = 0;
inline constexpr size_t kConduitExtensionOffset = 64;
inline constexpr size_t kConduitMaskOffset = 316;

// One exported function of a library; monostate when the library lacks the name.
using PalmExport =
    std::variant<std::monostate, std::function<PalmCountFn>, std::function<PalmUserIdFn>, std::function<PalmUserTextFn>,
                 std::function<PalmRootFn>, std::function<PalmConduitInfoFn>, std::function<PalmInstallMaskFn>>;

// A loaded library, resolving exported names to functions; unloaded when destroyed. A Windows
// build wraps LoadLibraryA's module and each GetProcAddress result in the alternative of its
// name's signature; the folder stand-in exports function objects of this process.
class CLibraryModule {
public:
    virtual ~CLibraryModule() = default;
    virtual PalmExport Find(std::string_view name) const = 0;
};

// Opens the library `fileName` of a Palm Desktop folder; null when it cannot be loaded. An empty
// folder means no Palm Desktop folder was found: only a loader that serves users of its own
// without one (the stand-in's J-Pilot user) answers it.
class CLibraryLoader {
public:
    virtual ~CLibraryLoader() = default;
    virtual std::unique_ptr<CLibraryModule> Open(const std::string& folder, const char* fileName) const = 0;
};

}  // namespace tonaro
