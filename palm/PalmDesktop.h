#pragma once

#include <memory>
#include <optional>
#include <string>

#include "palm/InstallUserChoice.h"
#include "palm/JPilotHome.h"
#include "palm/PalmLibraries.h"

namespace tonaro {

// The Palm Desktop folder that the settings value "Path" names: the value must exist, must not be
// empty, and must fit the libraries' buffers with a trailing separator.
std::optional<std::string> PalmDesktopFolderFromPath(const std::optional<std::string>& pathValue);

// The program's two Palm Desktop libraries, bound from the Palm Desktop folder: the user library
// first, then the install aide; released in the same order.
class CPalmDesktop {
public:
    // The folder stand-in, with J-Pilot's user where $JPILOT_HOME/.jpilot or ~/.jpilot exists. A
    // Windows build loads the real libraries here.
    CPalmDesktop() : CPalmDesktop(CJPilotHome::FindFromEnvironment()) {}
    // The folder stand-in, with J-Pilot's user when `jpilot` is given.
    explicit CPalmDesktop(const std::optional<CJPilotHome>& jpilot);
    // `jpilot`: the J-Pilot home that `loader` serves, if any.
    CPalmDesktop(std::unique_ptr<CLibraryLoader> loader, std::optional<CJPilotHome> jpilot);
    ~CPalmDesktop() { Release(); }
    CPalmDesktop(const CPalmDesktop&) = delete;
    CPalmDesktop& operator=(const CPalmDesktop&) = delete;

    // Frees any earlier binding and binds both libraries from `folder` (nothing: no Palm Desktop
    // folder was found, which the stand-in still serves when J-Pilot's home exists); true when both
    // are bound.
    bool Bind(const std::optional<std::string>& folder);
    void Release();
    bool IsBound() const { return userData_.IsBound() && installAide_.IsBound(); }

    // The user dialog's decisions over these libraries; valid while this object lives.
    CInstallUserChoice UserChoice() const { return {userData_, installAide_, jpilot_}; }

private:
    std::unique_ptr<CLibraryLoader> loader_;  // outlives the libraries
    std::optional<CJPilotHome> jpilot_;
    CUserData userData_;
    CInstallAide installAide_;
};

}  // namespace tonaro
