/*
 * Implements the extract subcommand: the given files are loaded into a list with no adjustment,
 * then an installation run in export mode writes each entry's sound into the output folder.
 * CKeepOrReplace answers the run's name-clash question from the --replace flag. CExtractReport
 * turns each finished entry into a line on out or err and counts the skipped ones. RunExtract
 * prepares the output folder before anything else; a load failure, a skip, or fewer written
 * entries than rows in the list makes the exit status 1.
 */
#include "cli/ExtractCommand.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <CLI/CLI.hpp>
#include <cstring>
#include <memory>
#include <ostream>

#include "cli/ConvertCommand.h"
#include "palm/AudioList.h"
#include "palm/InstallRun.h"

namespace tonaro::cli {

namespace {

// The command line cannot ask: a file of the same name is kept unless --replace was given.
class CKeepOrReplace : public CReplaceQuestion {
public:
    explicit CKeepOrReplace(bool replace) : replace_(replace) {}
    // The file name is ignored, so every clash gets the same answer: replace-all with --replace,
    // skip without it.
    ReplaceAnswer AskReplace(const std::string& /*fileName*/) override {
        return replace_ ? ReplaceAnswer::kReplaceAll : ReplaceAnswer::kSkip;
    }

private:
    bool replace_;
};

class CExtractReport : public CInstallObserver {
public:
    CExtractReport(const CAudioList& list, std::ostream& out, std::ostream& err) : list_(list), out_(out), err_(err) {}

    // Called once per entry by the run. result.index is the row's position in the list, so the row
    // supplies the class, the play time and the name. The source is the file path, followed by the
    // entry name in parentheses when SourceRecord() is set.
    void EntryFinished(const InstallEntryResult& result) override {
        const CAudioRow& row = *list_.Row(int(result.index));
        const std::string source = row.SourcePath() + (row.SourceRecord() ? " (" + row.GetName() + ")" : "");
        // A nonzero errno-style code is appended as its strerror text; zero adds nothing.
        const std::string why = result.error ? std::string(": ") + std::strerror(result.error) : "";
        switch (result.status) {
            case InstallEntryStatus::kWritten:
                // PlayTime is in milliseconds and is divided down to whole seconds, so 93500 ms
                // shows as 93 s.
                fmt::print(out_, "{}  {}  {}\n", result.fileName, ClassName(row.Class()),
                           ClockText(row.PlayTime() / 1000));
                break;
            case InstallEntryStatus::kNoFreeName:
                fmt::print(err_, "{}: no free name: suffixes -001 to -999 are taken\n", source);
                break;
            case InstallEntryStatus::kCannotCreate:
                fmt::print(err_, "{}: {} cannot be created{}\n", source, result.fileName, why);
                break;
            case InstallEntryStatus::kWriteFailed:
                fmt::print(err_, "{}: writing {} failed{}\n", source, result.fileName, why);
                break;
            case InstallEntryStatus::kSkipped:
                fmt::print(err_, "{}: {} exists and is kept; --replace replaces it\n", source, result.fileName);
                // Counted so that RunExtract returns 1 even though skipping was the answer given
                // to the run.
                ++skipped_;
                break;
        }
    }
    int Skipped() const { return skipped_; }

private:
    const CAudioList& list_;
    std::ostream& out_;
    std::ostream& err_;
    int skipped_ = 0;
};

}  // namespace

int RunExtract(const ExtractOptions& options, std::ostream& out, std::ostream& err) {
    if (!PrepareOutputFolder(options.outputDir, err)) return 1;
    CAudioList list;
    // The empty adjustment writes entries as they were loaded. Loading continues past a failed
    // file, and the rows that did load are still exported.
    bool failed = !LoadList(options.files, {}, list, err);
    CExtractReport report(list, out, err);
    CKeepOrReplace question(options.replace);
    const CInstallRun run(options.pcm ? InstallMode::kExportPcm : InstallMode::kExport, options.outputDir,
                          LocalTimeNow(), {}, &question);
    const InstallOutcome outcome = run.Run(list.InstallEntries(), report);
    // Any one of three marks failure: a file that did not load, an existing file that was kept, or
    // fewer written entries than rows.
    failed = failed || report.Skipped() > 0 || outcome.succeeded.size() != size_t(list.Count());
    return failed ? 1 : 0;
}

void AddExtractCommand(CLI::App& app, int& exitStatus) {
    auto* command = app.add_subcommand("extract", "Write the sounds of .PDB sound databases as MIDI and WAVE files");
    auto options = std::make_shared<ExtractOptions>();
    command->add_option("files", options->files, ".PDB sound databases (MIDI and WAVE files are taken as well)")
        ->required();
    command->add_option("-o,--output", options->outputDir, "Folder that receives the files")->required();
    command->add_flag("--pcm", options->pcm, "Write WAVE sounds as 16-bit PCM instead of their IMA ADPCM");
    command->add_flag("--replace", options->replace, "Replace files of the same name in the output folder");
    // The options sit in a shared_ptr so they outlive this function; the parser fills them before
    // the callback runs. exitStatus is captured by reference and must outlive parsing.
    command->callback([options, &exitStatus] { exitStatus = RunExtract(*options, std::cout, std::cerr); });
}

}  // namespace tonaro::cli
