#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tonaro {

class CAudioRow;
class CFile;

// One row of the list as the installation sees it, in list order.
struct InstallListEntry {
    CAudioRow* row;
    bool checked;
};

enum class InstallMode {
    kQueue,      // .PDB databases for the handheld
    kDump,       // the plain payloads, .MID or .WAV
    kExport,     // the sounds as installed, .mid or IMA ADPCM .wav (WriteExport)
    kExportPcm,  // as kExport, WAVE rows as 16-bit PCM .wav
};

enum class InstallEntryStatus {
    kWritten,
    kNoFreeName,  // suffixes -001 to -999 of this name are taken
    kCannotCreate,
    kWriteFailed,  // or refused by the run's acceptor; a file of its name stays as it was
    kSkipped,      // the user kept the file of its name that the folder held
};

// An entry's status with the system's error number behind a kCannotCreate or kWriteFailed (0 when
// the system gave none, as for a file that the run's acceptor refused), so a message can say why.
struct InstallEntryState {
    InstallEntryStatus status;
    int error;
    bool operator==(const InstallEntryState&) const = default;
};

// What became of one checked entry that the run reached.
struct InstallEntryResult {
    size_t index;          // in the list
    std::string fileName;  // with extension; empty when no name was free
    InstallEntryStatus status;
    int error;  // as InstallEntryState's
};

// The window side of a run; every hook does nothing by default.
class CInstallObserver {
public:
    virtual ~CInstallObserver() = default;
    // Between entries, so that a progress window stays responsive.
    virtual void PumpMessages() {}
    virtual void SetCurrentText(const std::string& /*fileName*/) {}
    virtual void EntryFinished(const InstallEntryResult& /*result*/) {}
};

struct InstallOutcome {
    std::vector<int32_t> succeeded;          // list indexes written, in list order
    std::vector<std::string> failed;         // names of entries that could not be queued, in list order
    std::vector<InstallEntryState> reasons;  // why, one for each of `failed`
};

// The text of the failure dialog: every name followed by a line feed; with more than 13 names
// only the first 12, then "...".
std::string FailedListText(const std::vector<std::string>& names);

// Decides, once a file is written whole under its temporary name, whether it may take its final
// name `file`; a refused file is removed and its entry fails.
using InstallAcceptor = std::function<bool(const std::filesystem::path& file)>;

enum class ReplaceAnswer {
    kReplace,
    kSkip,        // keep the file; the entry is neither written nor failed
    kReplaceAll,  // this file and every later one, without asking again
    kCancel,      // keep the file and end the run, as the progress window's Cancel does
};

// Asked before an entry replaces a file of its name that the folder holds, where the folder is
// the user's own (Save Databases to Folder). Without one the run replaces such files: the install
// folder's rule for a database queued earlier.
class CReplaceQuestion {
public:
    virtual ~CReplaceQuestion() = default;
    virtual ReplaceAnswer AskReplace(const std::string& fileName) = 0;
};

// The local date and time that a run names its databases by.
std::tm LocalTimeNow();

// Writes the checked entries of a list into `folder`: each as a database named from `localTime`
// and a counter that advances only on success (kQueue), or as its payload (kDump). File names
// come from the entries' names made safe (SafeFileTitle), so no file lands outside `folder`. Each
// file takes its name only when whole (CWholeFile): a failed entry leaves the folder as it was. The
// caller owns the progress state's range (BeginProgress/EndProgress); the run reports each
// entry's percentage of it and stops before the next entry once the state is cancelled.
class CInstallRun {
public:
    CInstallRun(InstallMode mode, std::filesystem::path folder, const std::tm& localTime, InstallAcceptor accept = {},
                CReplaceQuestion* askReplace = nullptr)
        : mode_(mode),
          folder_(std::move(folder)),
          localTime_(localTime),
          accept_(std::move(accept)),
          askReplace_(askReplace) {}

    InstallOutcome Run(const std::vector<InstallListEntry>& entries, CInstallObserver& observer) const;

    // "AlarmSound" followed by the date, time and a five-digit counter.
    static std::string DatabaseName(const std::tm& localTime, uint32_t counter);

private:
    bool WriteEntry(CAudioRow& row, CFile& file, uint32_t databaseCounter) const;
    // Writes the entry's file whole into `path`, or leaves whatever bore that name.
    InstallEntryState WriteFile(CAudioRow& row, const std::filesystem::path& path, uint32_t databaseCounter) const;
    // Whether the entry's file goes to `path`; asks when a file holds that name, until the user
    // answers Replace All.
    ReplaceAnswer ReplaceRule(const std::filesystem::path& path, const std::string& fileName, bool& replaceAll) const;

    InstallMode mode_;
    std::filesystem::path folder_;
    std::tm localTime_;
    InstallAcceptor accept_;
    CReplaceQuestion* askReplace_;
};

}  // namespace tonaro
