#pragma once

#include <optional>
#include <string>
#include <vector>

#include "palm/InstallTarget.h"
#include "palm/JPilotHome.h"
#include "palm/PalmLibraries.h"

namespace tonaro {

struct InstallUser {
    std::string name;
    uint32_t id;
};

// What the user dialog decides, over the two bound libraries.
class CInstallUserChoice {
public:
    // `jpilot`: the J-Pilot home that the stand-in was loaded with, if any.
    CInstallUserChoice(const CUserData& userData, const CInstallAide& installAide, std::optional<CJPilotHome> jpilot)
        : userData_(userData), installAide_(installAide), jpilot_(std::move(jpilot)) {}

    // The users to offer, in the library's order: its count taken as a signed 16-bit number, and
    // users whose ID or name cannot be read left out.
    std::vector<InstallUser> Users() const;

    // The target of one user: the folder of the first install conduit whose extension text holds
    // "*.pdb" (case-sensitive), below the root directory followed directly by the user directory
    // (no separator between those two), with that conduit's install mask. The stand-in's J-Pilot
    // user instead gets the folder of ours in J-Pilot's home and J-Pilot's install list. No such
    // conduit, or a user whose name or folders cannot be read: the empty target.
    InstallTarget TargetFor(uint32_t userId) const;

    // After the completion dialog: PltResetInstallMask when PltIsInstallMaskSet answers 0.
    void ResetInstallMaskIfUnset(const InstallTarget& target) const;

private:
    struct Conduit {
        std::string folder;
        uint32_t installMask;
    };
    std::optional<Conduit> FindPdbConduit() const;

    const CUserData& userData_;
    const CInstallAide& installAide_;
    std::optional<CJPilotHome> jpilot_;
};

}  // namespace tonaro
