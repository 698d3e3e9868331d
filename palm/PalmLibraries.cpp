/*
 * Binds each of the two Palm Desktop libraries by looking up all of its functions by name in a
 * loaded module through ResolveExport. CPalmLibrary::Load calls these Resolve functions and counts
 * a library as bound only when one of them returns a value.
 */
#include "palm/PalmLibraries.h"

namespace tonaro {

std::optional<UserDataExports> UserDataExports::Resolve(const CLibraryModule& module) {
    UserDataExports exports;
    // The && chain stops at the first name that the module lacks or holds with another signature.
    // The slots filled before that point are dropped along with `exports`, so a partial binding is
    // never returned.
    const bool found = ResolveExport(module, "UmGetUserCount", exports.getUserCount) &&
                       ResolveExport(module, "UmGetUserID", exports.getUserId) &&
                       ResolveExport(module, "UmGetUserName", exports.getUserName) &&
                       ResolveExport(module, "UmGetUserDirectory", exports.getUserDirectory) &&
                       ResolveExport(module, "UmGetRootDirectory", exports.getRootDirectory);
    if (!found) return std::nullopt;
    return exports;
}

std::optional<InstallAideExports> InstallAideExports::Resolve(const CLibraryModule& module) {
    InstallAideExports exports;
    // This is the same all-or-nothing lookup as for the user library: one missing install function
    // leaves the whole aide unbound, and Forward then answers kPalmFunctionMissing.
    const bool found = ResolveExport(module, "PltGetInstallConduitCount", exports.getInstallConduitCount) &&
                       ResolveExport(module, "PltGetInstallConduitInfo", exports.getInstallConduitInfo) &&
                       ResolveExport(module, "PltIsInstallMaskSet", exports.isInstallMaskSet) &&
                       ResolveExport(module, "PltResetInstallMask", exports.resetInstallMask);
    if (!found) return std::nullopt;
    return exports;
}

}  // namespace tonaro
