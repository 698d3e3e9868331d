/*
 * Answers the user dialog's questions through the two bound Palm libraries: which users exist,
 * and, for a chosen user, the folder and install mask that queued databases go to. Text queries
 * share one helper that fills a fixed buffer and cuts at the first zero. Conduit records are read
 * at fixed offsets. TargetFor joins the user's name, the first "*.pdb" conduit and either the
 * library's folders or, for the J-Pilot user, J-Pilot's home.
 */
#include "palm/InstallUserChoice.h"

#include <array>
#include <cstring>
#include <functional>

#include "palm/PalmDesktopStandIn.h"

namespace tonaro {

namespace {

// The text that `query` puts into a buffer of kPalmTextBytes; nothing when it fails.
template <typename Query>
std::optional<std::string> QueryText(Query query) {
    // Zero-filled, so a query that writes fewer bytes leaves a terminated string, and strnlen caps
    // the length at the buffer's 260 bytes even without a terminator.
    std::array<char, kPalmTextBytes> text{};
    auto size = int32_t(text.size());
    if (query(text.data(), &size) < 0) return std::nullopt;
    return std::string(text.data(), strnlen(text.data(), text.size()));
}

// The zero-terminated text of a conduit record's field [begin, end).
std::string FieldText(const std::array<uint8_t, kConduitRecordBytes>& record, size_t begin, size_t end) {
    const char* field = reinterpret_cast<const char*>(record.data() + begin);
    // Bounded by the field's width: a folder name with no zero in its 64 bytes yields all 64 bytes
    // and never runs into the extension text.
    return std::string(field, strnlen(field, end - begin));
}

}  // namespace

std::vector<InstallUser> CInstallUserChoice::Users() const {
    std::vector<InstallUser> users;
    // A count above 32767 turns negative here, so the loop offers no users; for example 40000
    // becomes -25536.
    const auto count = static_cast<int16_t>(userData_.UmGetUserCount());
    for (int16_t index = 0; index < count; ++index) {
        uint32_t id = 0;
        if (userData_.UmGetUserID(index, &id) < 0) continue;
        // bind_front fixes the instance and the user ID, leaving the (text, size) pair that
        // QueryText supplies.
        const auto name = QueryText(std::bind_front(&CUserData::UmGetUserName, &userData_, id));
        if (name) users.push_back({*name, id});
    }
    return users;
}

std::optional<CInstallUserChoice::Conduit> CInstallUserChoice::FindPdbConduit() const {
    // Cleared once; a conduit whose query fails is judged by what the record still holds.
    std::array<uint8_t, kConduitRecordBytes> record{};
    const int32_t count = installAide_.PltGetInstallConduitCount();
    for (int32_t index = 0; index < count; ++index) {
        auto size = int32_t(record.size());
        installAide_.PltGetInstallConduitInfo(index, record.data(), &size);
        // A substring match, so "*.prc;*.pdb" qualifies; the loop returns at the first conduit
        // that matches.
        if (FieldText(record, kConduitExtensionOffset, kConduitMaskOffset).find("*.pdb") == std::string::npos) continue;
        uint32_t mask = 0;
        // The mask is copied rather than cast because the record is a plain byte array; it keeps
        // the machine's byte order.
        std::memcpy(&mask, record.data() + kConduitMaskOffset, sizeof mask);
        return Conduit{FieldText(record, kConduitFolderOffset, kConduitExtensionOffset), mask};
    }
    return std::nullopt;
}

InstallTarget CInstallUserChoice::TargetFor(uint32_t userId) const {
    const auto name = QueryText(std::bind_front(&CUserData::UmGetUserName, &userData_, userId));
    const std::optional<Conduit> conduit = FindPdbConduit();
    // Either failure gives the default target, whose empty installFolder makes QueueForNextHotSync
    // write nothing.
    if (!name || !conduit) return {};
    InstallTarget target{*name, {}, userId, conduit->installMask, {}};
    // The J-Pilot user skips the root and user-directory queries, since CPalmDesktopStandIn's
    // UmGetUserDirectory fails for that user.
    if (jpilot_ && userId == CPalmDesktopStandIn::kJPilotUserId) {
        target.installFolder = jpilot_->DatabaseFolder().string();
        target.installList = jpilot_->InstallList();
        return target;
    }
    const auto root = QueryText(std::bind_front(&CUserData::UmGetRootDirectory, &userData_));
    const auto directory = QueryText(std::bind_front(&CUserData::UmGetUserDirectory, &userData_, userId));
    if (!root || !directory) return {};
    // For example, root "/data/palm/" + directory "u1" + separator + conduit folder "Install"
    // gives "/data/palm/u1/Install".
    target.installFolder = *root + *directory + char(std::filesystem::path::preferred_separator) + conduit->folder;
    return target;
}

void CInstallUserChoice::ResetInstallMaskIfUnset(const InstallTarget& target) const {
    // Only an answer of zero triggers the reset; any other answer, a negative failure included,
    // leaves the mask alone.
    if (installAide_.PltIsInstallMaskSet(target.userName.c_str(), target.installMask) == 0)
        installAide_.PltResetInstallMask(target.userName.c_str(), target.installMask);
}

}  // namespace tonaro
