/*
 * Runs the convert subcommand. Files and folders are expanded to paths, each path is loaded into
 * rows, each row is adjusted by the shared options and added to a CAudioList, and an install run
 * then writes the list to the output folder while CConvertReport prints a line per entry. The bar
 * reads the global CProgressState through a CProgressSession: loading fills the first half of
 * kProgressTop and writing the second. Any refused path, row or entry makes the exit status 1, but
 * the batch still carries on with the rest.
 */
#include "cli/ConvertCommand.h"

#include <fmt/format.h>
#include <fmt/ostream.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>

#include "audio/MulDiv.h"
#include "audio/ProgressState.h"
#include "audio/SmfItem.h"
#include "cli/CodePageOption.h"
#include "palm/AudioList.h"
#include "palm/EntryLoader.h"
#include "palm/InstallRun.h"
#include "palm/SoundFolder.h"

namespace tonaro::cli {

namespace {

constexpr int32_t kProgressTop = CProgressSession::kProgressTop;
constexpr auto kQuietMoment = std::chrono::milliseconds(300);

// A bar on stderr, drawn only on a terminal and only once the batch has lasted a moment.
class CTerminalProgressBar {
public:
    // The bar is enabled only when stderr is a terminal, so piped or redirected output never gets
    // the control characters.
    CTerminalProgressBar() : enabled_(isatty(STDERR_FILENO) != 0), start_(std::chrono::steady_clock::now()) {}
    ~CTerminalProgressBar() {
        // A carriage return and an erase-line sequence remove the bar, so it does not stay beside
        // later output.
        if (drawn_) std::fputs("\r\033[K", stderr);
    }
    CTerminalProgressBar(const CTerminalProgressBar&) = delete;
    CTerminalProgressBar& operator=(const CTerminalProgressBar&) = delete;

    // A static trampoline with the session's callback signature: `target` is the bar handed to
    // CProgressSession, and `kind` is ignored.
    static void Callback(int /*kind*/, void* target, int32_t position) {
        static_cast<CTerminalProgressBar*>(target)->Draw(position);
    }

private:
    void Draw(int32_t position) {
        // Nothing is drawn during the first 300 ms, so short batches show no bar at all.
        if (!enabled_ || std::chrono::steady_clock::now() - start_ < kQuietMoment) return;
        constexpr int kWidth = 40;
        // Example: a position of half of kProgressTop fills 20 of the 40 cells and prints 50%. The
        // clamp keeps the cells within the bar.
        const int filled = std::clamp(MulDiv(position, kWidth, kProgressTop), 0, kWidth);
        // The bar is redrawn only when the filled cell count changes, so many small reports do not
        // flood the terminal; the percentage shown is the one from the last redraw.
        if (drawn_ && filled == lastFilled_) return;
        std::fprintf(stderr, "\r[%s%s] %3d%%", std::string(size_t(filled), '#').c_str(),
                     std::string(size_t(kWidth - filled), ' ').c_str(), MulDiv(position, 100, kProgressTop));
        std::fflush(stderr);
        drawn_ = true;
        lastFilled_ = filled;
    }

    bool enabled_;
    std::chrono::steady_clock::time_point start_;
    bool drawn_ = false;
    int lastFilled_ = -1;
};

constexpr const char* kNoFreeNameReason = "no free name: suffixes -001 to -999 are taken";

// Why the list refused a loaded file, in the words of the program's warnings.
const char* RefusalReason(ListAddResult result) {
    // Every result other than kAlreadyListed gets the no-free-name reason; kAdded never reaches
    // here, because the caller continues first.
    return result == ListAddResult::kAlreadyListed ? "The file is already in the list." : kNoFreeNameReason;
}

class CConvertReport : public CInstallObserver {
public:
    CConvertReport(const CAudioList& list, std::ostream& out, std::ostream& err) : list_(list), out_(out), err_(err) {}

    void EntryFinished(const InstallEntryResult& result) override {
        // result.index is read as a row of the list that was installed, so the entries must keep
        // the list's order.
        const CAudioRow& row = *list_.Row(int(result.index));
        const std::string& path = row.SourcePath();
        switch (result.status) {
            case InstallEntryStatus::kWritten:
                // Play time is divided by 1000 before ClockText.
                fmt::print(out_, "{}  {}  {}  {} bytes{}\n", result.fileName, ClassName(row.Class()),
                           ClockText(row.PlayTime() / 1000), row.ConvertedSize(),
                           row.IsShortened() ? "  shortened" : "");
                break;
            case InstallEntryStatus::kNoFreeName:
                fmt::print(err_, "{}: {}\n", path, kNoFreeNameReason);
                break;
            case InstallEntryStatus::kCannotCreate:
                fmt::print(err_, "{}: {} cannot be created\n", path, result.fileName);
                break;
            case InstallEntryStatus::kWriteFailed:
                fmt::print(err_, "{}: writing {} failed\n", path, result.fileName);
                break;
            case InstallEntryStatus::kSkipped:  // the command line replaces without asking
                break;
        }
    }

private:
    const CAudioList& list_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace

std::vector<std::unique_ptr<CAudioRow>> LoadEntries(const std::string& path, std::string& reason) {
    // The reasons in the words the program's warnings use.
    static constexpr struct {
        EntryLoadStatus status;
        const char* reason;
    } kReasons[] = {
        {EntryLoadStatus::kUnsupported, "This file format is not supported."},
        {EntryLoadStatus::kNoMemory, "Insufficient memory"},
        {EntryLoadStatus::kCancelled, "Cancelled."},
    };
    EntriesLoad load = tonaro::LoadEntries(path);
    // The reader's reason is set first; the table then overrides it for its three statuses, and
    // all other statuses keep the reader's words.
    reason = ReadFailureReason(load);
    for (const auto& entry : kReasons)
        if (entry.status == load.status) reason = entry.reason;
    return std::move(load.rows);
}

std::unique_ptr<CAudioRow> LoadEntry(const std::string& path, std::string& reason) {
    std::vector<std::unique_ptr<CAudioRow>> rows = LoadEntries(path, reason);
    // Only the first row is kept, so any further records of a database are dropped.
    return rows.empty() ? nullptr : std::move(rows.front());
}

bool AdjustEntry(CAudioRow& row, const EntryOptions& options, std::string& reason) {
    // Every result except kDone sets a reason and returns false.
    switch (AdjustRow(row, options)) {
        case AdjustRowResult::kDone:
            return true;
        case AdjustRowResult::kRateOnMidi:
            reason = "--rate applies to WAVE entries only";
            break;
        case AdjustRowResult::kMidiVolumeOutOfRange:
            reason = fmt::format("volume {} is outside 0..{} for a MIDI entry", options.volume.value_or(0),
                                 CSmfItem::kMaxVolume);
            break;
        case AdjustRowResult::kWaveSettingsRefused:
            reason = "the rate must be 44100, 22050, 11025 or 8000 Hz and the volume -12..+12 dB for a WAVE entry";
            break;
        case AdjustRowResult::kStartOnMidi:
            reason = "--start applies to WAVE entries only";
            break;
        case AdjustRowResult::kStartPastEnd:
            reason = fmt::format("--start {} is not inside the sound", options.start.value_or(0));
            break;
        case AdjustRowResult::kFailed:
            reason = "the volume cannot be changed";
            break;
    }
    return false;
}

bool PrepareOutputFolder(const std::string& folder, std::ostream& err) {
    std::error_code error;
    // The error code is ignored: is_directory decides instead, so a folder that already exists
    // passes, while a path taken by a file fails.
    std::filesystem::create_directories(folder, error);
    if (std::filesystem::is_directory(folder)) return true;
    fmt::print(err, "{}: the output folder cannot be created\n", folder);
    return false;
}

bool LoadList(const std::vector<std::string>& files, const EntryOptions& adjustment, CAudioList& list,
              std::ostream& err) {
    CProgressState& progress = CProgressState::Global();
    bool failed = false;

    // A folder stands for the sound files in and below it, as in the window.
    std::vector<std::string> paths;
    for (const std::string& path : files) {
        if (!IsFolder(path)) {
            paths.push_back(path);
            continue;
        }
        // The callback always returns true, so the listing is never cut short. An empty listing is
        // reported, and the remaining paths are still loaded.
        const SoundFolderListing listing = ListSoundFiles(path, [] { return true; });
        if (listing.files.empty()) {
            fmt::print(err, "{}: {}\n", path, FolderFailureReason(listing));
            failed = true;
        }
        paths.insert(paths.end(), listing.files.begin(), listing.files.end());
    }

    // The entries are named as the window's list names them; a database gives one per record.
    const int32_t count = int32_t(paths.size());
    // Cancellation is checked only between paths, so a path already loading finishes first.
    for (int32_t i = 0; i < count && !progress.IsCancelled(); ++i) {
        const std::string& path = paths[size_t(i)];
        // Path i gets the slice from H·i/count to H·(i+1)/count of the first half H =
        // kProgressTop/2; with 4 paths, path 1 covers H/4 to H/2.
        progress.SetProgressRange(MulDiv(kProgressTop / 2, i, count), MulDiv(kProgressTop / 2, i + 1, count));
        std::string reason;
        std::vector<std::unique_ptr<CAudioRow>> rows = LoadEntries(path, reason);
        // After loading, the path's slice is reported as full, whatever the loader itself
        // reported.
        progress.ReportProgress(CProgressState::kPercent, 100);
        if (rows.empty()) {
            fmt::print(err, "{}: {}\n", path, reason);
            failed = true;
        }
        for (std::unique_ptr<CAudioRow>& row : rows) {
            const std::string name = row->GetName();
            if (AdjustEntry(*row, adjustment, reason)) {
                const ListAddResult added = list.Add(row);
                if (added == ListAddResult::kAdded) continue;
                reason = RefusalReason(added);
            }
            // A record is told by its name, as the database holds several.
            fmt::print(err, "{}{}: {}\n", path, row->SourceRecord() ? " (" + name + ")" : "", reason);
            failed = true;
        }
    }
    return !failed;
}

int RunConvert(const ConvertOptions& options, std::ostream& out, std::ostream& err) {
    // The code page is chosen before anything is loaded, so every entry is handled in it.
    if (options.codePage) SelectLegacyCodePage(*options.codePage);
    if (!PrepareOutputFolder(options.outputDir, err)) return 1;

    CTerminalProgressBar bar;
    // The session feeds the bar for as long as both exist, that is, for the rest of this function.
    CProgressSession session(&bar, &CTerminalProgressBar::Callback);
    // Loading takes the first half of the bar, writing the second.
    CAudioList list;
    bool failed = !LoadList(options.files, options.entry, list, err);
    // Writing starts at the second half even if loading was cancelled.
    CProgressState::Global().SetProgressRange(kProgressTop / 2, kProgressTop);
    CConvertReport report(list, out, err);
    const CInstallRun run(options.dump ? InstallMode::kDump : InstallMode::kQueue, options.outputDir, LocalTimeNow());
    const InstallOutcome outcome = run.Run(list.InstallEntries(), report);
    // Fewer successes than listed entries also count as failure, for example when an entry was
    // skipped.
    failed = failed || !outcome.failed.empty() || outcome.succeeded.size() != size_t(list.Count());
    return failed ? 1 : 0;
}

void AddConvertCommand(CLI::App& app, int& exitStatus) {
    auto* command = app.add_subcommand(
        "convert", "Convert MIDI and WAVE files, or the records of sound databases, to .PDB sound databases");
    // The options live in a shared_ptr because CLI11 writes into them while parsing, and the
    // callback, which outlives this function, reads them.
    auto options = std::make_shared<ConvertOptions>();
    command
        ->add_option("files", options->files,
                     "MIDI or sound files (WAVE, MP3, Ogg, FLAC, ...), folders of them, or .PDB sound databases")
        ->required();
    command->add_option("-o,--output", options->outputDir, "Folder that receives the files")->required();
    command->add_flag("--dump", options->dump, "Write the plain .MID / .WAV payloads instead of databases");
    command->add_option("--rate", options->entry.rate, "Sampling rate of WAVE entries: 44100, 22050, 11025 or 8000");
    command->add_option("--volume", options->entry.volume,
                        "Master Volume of MIDI entries, 0..127; gain of WAVE entries in dB, -12..12");
    command->add_option("--start", options->entry.start,
                        "Seconds into a WAVE entry's sound where the part that is kept starts (default 0)");
    auto codePage = std::make_shared<std::string>();
    AddCodePageOption(*command, *codePage, false,
                      "The handheld's language, that entry names are stored in: western (Windows-1252) or "
                      "japanese (Shift_JIS); by default japanese in a Japanese locale, else western");
    // The callback runs after parsing; exitStatus is captured by reference, so the caller's int
    // must outlive the parse.
    command->callback([options, codePage, &exitStatus] {
        // LegacyCodePageNamed gives no code page for an empty word, and RunConvert then leaves the
        // selection as it is.
        options->codePage = LegacyCodePageNamed(*codePage);
        exitStatus = RunConvert(*options, std::cout, std::cerr);
    });
}

}  // namespace tonaro::cli
