/*
 * Holds the two library bindings over one loader and rebinds them from a folder on request.
 */
#include "palm/PalmDesktop.h"

#include "palm/PalmDesktopStandIn.h"

namespace tonaro {

std::optional<std::string> PalmDesktopFolderFromPath(const std::optional<std::string>& pathValue) {
    // The folder, a separator and the terminating zero.
    if (!pathValue || pathValue->empty() || pathValue->size() + 2 > kPalmTextBytes) return std::nullopt;
    return pathValue;
}

CPalmDesktop::CPalmDesktop(const std::optional<CJPilotHome>& jpilot)
    : CPalmDesktop(std::make_unique<CStandInLoader>(jpilot), jpilot) {}

CPalmDesktop::CPalmDesktop(std::unique_ptr<CLibraryLoader> loader, std::optional<CJPilotHome> jpilot)
    : loader_(std::move(loader)), jpilot_(std::move(jpilot)), userData_(*loader_), installAide_(*loader_) {}

bool CPalmDesktop::Bind(const std::optional<std::string>& folder) {
    // Releasing first means a repeated Bind unloads the earlier modules before loading new ones.
    Release();
    // An absent folder becomes empty, which only a loader with a J-Pilot home of its own answers.
    userData_.Load(folder.value_or(""));
    installAide_.Load(folder.value_or(""));
    return IsBound();
}

void CPalmDesktop::Release() {
    userData_.Unload();
    installAide_.Unload();
}

}  // namespace tonaro
