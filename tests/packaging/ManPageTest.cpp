/*
 * Checks that the built manual pages name every option and subcommand that the programs' help
 * texts list, and that both programs report the build's version. Each page is read with roff
 * escapes removed, options are collected from the help text with a regular expression, and each
 * must appear in the page as a word of its own. The desktop program's help comes from
 * CQuilletCommandLineInfo, and the command-line tool's help comes from running tonaro2-cli through
 * popen.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "app/instance/CommandLineInfo.h"

namespace tonaro {
namespace {

// The manual pages as the build made them, with the roff font changes and escapes taken out.
std::string ManPageText(const std::string& page) {
    std::ifstream in(std::string(TONARO_MAN_DIR "/") + page);
    std::stringstream roff;
    roff << in.rdbuf();
    std::string text = roff.str();
    EXPECT_FALSE(text.empty()) << page;
    // The bare backslash comes last; taken first, it would leave "fB" and similar letters behind
    // in the text.
    for (const std::string escape : {"\\fB", "\\fI", "\\fR", "\\&", "\\"}) {
        // The search resumes at the same position, because erasing moves the following characters
        // into it.
        for (size_t at = text.find(escape); at != std::string::npos; at = text.find(escape, at)) {
            text.erase(at, escape.size());
        }
    }
    return text;
}

// Whether `token` stands in `text` as a word of its own (not inside --output or one-record).
bool Mentions(const std::string& text, const std::string& token) {
    // '-' counts as part of a word, so "-o" is not found inside "--output", where a '-' comes just
    // before it.
    const auto partOfWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; };
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + 1)) {
        const bool startsWord = at == 0 || !partOfWord(text[at - 1]);
        const size_t end = at + token.size();
        if (startsWord && (end == text.size() || !partOfWord(text[end]))) return true;
    }
    return false;
}

// Every option a help text names: "-h", "--help", "--volume", "-platform".
std::set<std::string> OptionsIn(const std::string& help) {
    // An option must follow the start of the text, whitespace, a comma or '[', so a hyphen inside
    // a word such as one-record is not taken for one.
    static const QRegularExpression option(R"((?:^|[\s,\[])(--?[A-Za-z][A-Za-z0-9-]*))");
    std::set<std::string> options;
    for (const QRegularExpressionMatch& match : option.globalMatch(QString::fromStdString(help))) {
        options.insert(match.captured(1).toStdString());
    }
    return options;
}

std::string RunCli(const std::string& arguments) {
    const std::string command = TONARO_BIN_DIR "/tonaro2-cli " + arguments;
    // pclose runs when the pointer is destroyed; if popen fails the pointer is null, the loop is
    // skipped and the output is empty.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
    return output;
}

// The commands that tonaro2-cli --help lists under "Subcommands:".
std::set<std::string> CliSubcommands() {
    const QString help = QString::fromStdString(RunCli("--help"));
    // Subcommand lines are indented two spaces, with a lowercase name followed by a space;
    // matching starts where "Subcommands:" appears.
    static const QRegularExpression line(R"(\n  ([a-z]+) )");
    std::set<std::string> names;
    for (const QRegularExpressionMatch& match : line.globalMatch(help, help.indexOf("Subcommands:"))) {
        names.insert(match.captured(1).toStdString());
    }
    return names;
}

TEST(ManPageTest, DesktopProgramPageNamesEveryOptionOfItsHelp) {
    const std::string page = ManPageText("tonaro2.1");
    const std::set<std::string> options = OptionsIn(CQuilletCommandLineInfo::HelpText().toStdString());
    EXPECT_TRUE(options.count("--help") && options.count("--version")) << "the help lost its options";
    for (const std::string& option : options) EXPECT_TRUE(Mentions(page, option)) << option;
}

TEST(ManPageTest, CommandLinePageNamesEveryCommandAndEveryOptionOfTheirHelp) {
    const std::string page = ManPageText("tonaro2-cli.1");
    const std::set<std::string> commands = CliSubcommands();
    // The set must match exactly, so a new or missing subcommand fails the test.
    EXPECT_EQ(commands, (std::set<std::string>{"convert", "extract", "info", "play", "render"}));
    std::set<std::string> options = OptionsIn(RunCli("--help"));
    for (const std::string& command : commands) {
        EXPECT_TRUE(Mentions(page, command)) << command;
        // merge moves in the options that are not yet in the set, so each option is checked once.
        options.merge(OptionsIn(RunCli(command + " --help")));
    }
    // Guards against empty help output, which would otherwise let the loop below pass with nothing
    // to check.
    EXPECT_TRUE(options.count("--volume") && options.count("-o")) << "the help was not read";
    for (const std::string& option : options) EXPECT_TRUE(Mentions(page, option)) << option;
}

TEST(ManPageTest, BothProgramsAnswerVersionWithTheBuildsVersion) {
    // The tool's output includes its trailing newline.
    EXPECT_EQ(RunCli("--version"), "tonaro2-cli " TONARO_VERSION "\n");
    EXPECT_EQ(CQuilletCommandLineInfo::VersionText().toStdString(), "tonaro2 " TONARO_VERSION "\n");
}

}  // namespace
}  // namespace tonaro
