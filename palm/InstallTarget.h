#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "palm/InstallRun.h"

namespace tonaro {

// Where the user dialog's Execute sends the databases, and what the install-mask calls after the
// completion dialog take.
struct InstallTarget {
    static constexpr uint32_t kNoUser = 0xFFFFFFFF;  // -1

    std::string userName;
    std::string installFolder;  // empty: the command stops without a message
    uint32_t userId = kNoUser;
    uint32_t installMask = 0;
    std::filesystem::path installList;  // J-Pilot's install list for the written paths; empty for Palm Desktop
};

// Creates the install folder (one level; an existing folder is fine) and writes the checked
// entries into it as databases, dated now; a database of the same name queued earlier is
// replaced. For J-Pilot each file's absolute path is appended to its install list before the file
// takes its name; a file whose path the list does not take never does (an earlier database of that
// name stays, as listed), and its entry fails. An empty install folder writes nothing.
InstallOutcome QueueForNextHotSync(const InstallTarget& target, const std::vector<InstallListEntry>& entries,
                                   CInstallObserver& observer);

}  // namespace tonaro
