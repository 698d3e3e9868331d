/*
 * Builds the command-line app with its info, convert, extract, render and play subcommands,
 * requires exactly one of them, and returns whatever status the chosen command leaves in
 * exitStatus.
 */
#include <CLI/CLI.hpp>

#include "cli/ConvertCommand.h"
#include "cli/ExtractCommand.h"
#include "cli/InfoCommand.h"
#include "cli/PlayCommand.h"
#include "cli/RenderCommand.h"

int main(int argc, char** argv) {
    CLI::App app{"tonaro2-cli: turns MIDI songs and WAVE sounds into Palm OS alarm sound databases, and back"};
    app.set_version_flag("--version", "tonaro2-cli " TONARO_VERSION);
    app.require_subcommand(1);
    int exitStatus = 0;
    tonaro::cli::AddInfoCommand(app, exitStatus);
    tonaro::cli::AddConvertCommand(app, exitStatus);
    tonaro::cli::AddExtractCommand(app, exitStatus);
    tonaro::cli::AddRenderCommand(app, exitStatus);
    tonaro::cli::AddPlayCommand(app, exitStatus);
    // CLI11_PARSE returns from main by itself on a parse error, on help or on --version.
    CLI11_PARSE(app, argc, argv);
    return exitStatus;
}
