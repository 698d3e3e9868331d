/*
 * Writes the checked entries of a list into one folder. A first pass counts their names so that
 * the namer knows which titles collide. Each checked entry then gets a unique file name and a
 * decision on any file already there, and is written as a Palm database, as its raw payload or as
 * an export, according to the mode. The outcome collects the indices that succeeded and the names
 * that failed, with reasons. The observer hears about every entry, and the global progress state
 * is both the bar and the way a cancel ends the run.
 */
#include "palm/InstallRun.h"

#include <cstdio>
#include <optional>
#include <system_error>

#include "audio/MulDiv.h"
#include "audio/ProgressState.h"
#include "palm/AudioRow.h"
#include "palm/InstallNamer.h"
#include "palm/SoundExport.h"
#include "palm/WholeFile.h"

namespace tonaro {

namespace {

const char* ExtensionOf(InstallMode mode, const CAudioRow& row) {
    switch (mode) {
        case InstallMode::kQueue:
            return ".PDB";
        case InstallMode::kDump:
            // Dump keeps the payload's own format: MIDI rows get .MID and every other class gets
            // .WAV.
            return row.Class() == AudioClass::Smf ? ".MID" : ".WAV";
        case InstallMode::kExport:
        case InstallMode::kExportPcm:
            break;
    }
    return ExportExtension(row);
}

// Up to 13 names are listed in full. From 14 on, only the first 12 are listed, followed by "...",
// so the text never runs past 13 lines. For example, 20 names give 12 lines and "...".
constexpr size_t kShownFailures = 12;
constexpr size_t kMaxFullFailureList = 13;

}  // namespace

std::string FailedListText(const std::vector<std::string>& names) {
    const bool cut = names.size() > kMaxFullFailureList;
    std::string text;
    for (size_t i = 0; i < (cut ? kShownFailures : names.size()); ++i) text += names[i] + '\n';
    if (cut) text += "...";
    return text;
}

std::tm LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own struct instead of a shared static one.
    localtime_r(&now, &local);
    return local;
}

std::string CInstallRun::DatabaseName(const std::tm& localTime, uint32_t counter) {
    char name[64];
    // The fixed-width date and time fields keep names of one run the same length. A counter of 7
    // ends the name in "00007"; %05u only sets a minimum, so a counter above 99999 makes the name
    // longer.
    std::snprintf(name, sizeof name, "AlarmSound%04d%02d%02d%02d%02d%02d%05u", localTime.tm_year + 1900,
                  localTime.tm_mon + 1, localTime.tm_mday, localTime.tm_hour, localTime.tm_min, localTime.tm_sec,
                  unsigned(counter));
    return name;
}

bool CInstallRun::WriteEntry(CAudioRow& row, CFile& file, uint32_t databaseCounter) const {
    if (mode_ == InstallMode::kQueue) {
        row.SetDatabaseName(DatabaseName(localTime_, databaseCounter));
        return row.WriteDatabase(&file);
    }
    if (mode_ == InstallMode::kDump) return row.Item() && row.Item()->WritePayload(file) == kResultOk;
    const ExportWaveForm form = mode_ == InstallMode::kExportPcm ? ExportWaveForm::kPcm : ExportWaveForm::kAdpcm;
    return WriteExport(row, file, form) == kResultOk;
}

InstallEntryState CInstallRun::WriteFile(CAudioRow& row, const std::filesystem::path& path,
                                         uint32_t databaseCounter) const {
    int error = 0;
    auto file = CWholeFile::Create(path, error);
    if (!file) return {InstallEntryStatus::kCannotCreate, error};
    // The write is attempted before Finish, and Finish is evaluated first on the next line, so the
    // file is finished even when writing failed.
    bool written = WriteEntry(row, file->File(), databaseCounter);
    // A full disk may show only when the buffered bytes go out.
    written = file->Finish() && written;
    // The `accept_` callback, when set, can refuse the finished file; Commit is reached only when
    // it accepts. Any failure reports the error that the file records.
    written = written && (!accept_ || accept_(path)) && file->Commit();
    if (written) return {InstallEntryStatus::kWritten, 0};
    return {InstallEntryStatus::kWriteFailed, file->Error()};
}

ReplaceAnswer CInstallRun::ReplaceRule(const std::filesystem::path& path, const std::string& fileName,
                                       bool& replaceAll) const {
    std::error_code error;
    // symlink_status looks at the link itself, so a dangling link still counts as a file in the
    // way. Under the standard, another error gives a type other than not_found, so the user is
    // asked.
    const bool held = std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
    // There is no question when nobody can be asked, when Replace All was chosen earlier, or when
    // nothing is there.
    if (!askReplace_ || replaceAll || !held) return ReplaceAnswer::kReplace;
    const ReplaceAnswer answer = askReplace_->AskReplace(fileName);
    // Replace All holds for the rest of the run; this answer itself writes the file as a replace
    // does.
    if (answer == ReplaceAnswer::kReplaceAll) replaceAll = true;
    return answer;
}

InstallOutcome CInstallRun::Run(const std::vector<InstallListEntry>& entries, CInstallObserver& observer) const {
    CProgressState& progress = CProgressState::Global();
    InstallOutcome outcome;
    CInstallNamer namer;
    int32_t checkedCount = 0;
    // Counting every checked name first lets NextFileName give even the first of several clashing
    // entries its -001 suffix.
    for (const InstallListEntry& entry : entries) {
        if (!entry.checked) continue;
        namer.Count(entry.row->GetName());
        ++checkedCount;
    }

    uint32_t databaseCounter = 1;
    int32_t processed = 0;
    bool replaceAll = false;
    for (size_t index = 0; index < entries.size(); ++index) {
        // A cancel is checked before every entry, checked or not, and ends the run with what has
        // been written so far.
        if (progress.IsCancelled()) break;
        observer.PumpMessages();
        const InstallListEntry& entry = entries[index];
        if (!entry.checked) continue;
        CAudioRow& row = *entry.row;
        const std::string name = row.GetName();
        const char* extension = ExtensionOf(mode_, row);

        const std::optional<std::string> fileName = namer.NextFileName(name, extension);
        // This entry also skips the progress report below, so the bar does not move for it.
        if (!fileName) {
            outcome.failed.push_back(name);
            outcome.reasons.push_back({InstallEntryStatus::kNoFreeName, 0});
            observer.EntryFinished({index, {}, InstallEntryStatus::kNoFreeName, 0});
            continue;
        }
        const std::string fullName = *fileName + extension;
        observer.SetCurrentText(fullName);
        const std::filesystem::path path = folder_ / fullName;

        const ReplaceAnswer replace = ReplaceRule(path, fullName, replaceAll);
        // A cancel from the question ends the run; the entries already written stay in
        // `succeeded`.
        if (replace == ReplaceAnswer::kCancel) break;
        const InstallEntryState state = replace == ReplaceAnswer::kSkip
                                            ? InstallEntryState{InstallEntryStatus::kSkipped, 0}
                                            : WriteFile(row, path, databaseCounter);
        const InstallEntryStatus status = state.status;
        switch (status) {
            case InstallEntryStatus::kWritten:
                outcome.succeeded.push_back(int32_t(index));
                // The counter advances only for a written database, so the written databases of a
                // run carry consecutive numbers.
                if (mode_ == InstallMode::kQueue) ++databaseCounter;
                break;
            case InstallEntryStatus::kCannotCreate:
                // Reported by its file name; it does not move the bar.
                outcome.failed.push_back(*fileName);
                outcome.reasons.push_back(state);
                break;
            case InstallEntryStatus::kWriteFailed:
                outcome.failed.push_back(name);
                outcome.reasons.push_back(state);
                break;
            case InstallEntryStatus::kNoFreeName:
            case InstallEntryStatus::kSkipped:
                break;
        }
        observer.EntryFinished({index, fullName, status, state.error});
        if (status == InstallEntryStatus::kCannotCreate) continue;
        ++processed;
        // `checkedCount` is at least 1 here, since this line is reached only for a checked entry.
        // For example, 4 processed of 8 checked reports 50 percent.
        progress.ReportProgress(CProgressState::kPercent, MulDiv(100, processed, checkedCount));
    }
    return outcome;
}

}  // namespace tonaro
