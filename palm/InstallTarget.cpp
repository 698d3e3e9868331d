/*
 * Turns an install target into a queueing run. It makes sure the install folder exists and runs in
 * queue mode, dated now. For J-Pilot it also adds an acceptor that appends each finished
 * database's path to the install list.
 */
#include "palm/InstallTarget.h"

#include <system_error>

#include "palm/JPilotHome.h"

namespace tonaro {

InstallOutcome QueueForNextHotSync(const InstallTarget& target, const std::vector<InstallListEntry>& entries,
                                   CInstallObserver& observer) {
    if (target.installFolder.empty()) return {};
    std::error_code ignored;
    std::filesystem::create_directory(target.installFolder, ignored);
    InstallAcceptor accept;
    if (!target.installList.empty()) {
        // The list path is captured by value, so the acceptor does not depend on `target` once the
        // run holds it.
        accept = [list = target.installList](const std::filesystem::path& file) {
            return AppendToInstallList(list, file);
        };
    }
    const CInstallRun run(InstallMode::kQueue, target.installFolder, LocalTimeNow(), std::move(accept));
    return run.Run(entries, observer);
}

}  // namespace tonaro
