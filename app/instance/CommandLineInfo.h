#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tonaro {

// The command line of tonaro2: --help, --version, or file paths to add. An argument that starts
// with "-" (other than "-" itself) must be one of our options or one of Qt's; every other argument
// is a file path, and after "--" every argument is.
class CQuilletCommandLineInfo {
public:
    enum class Request { Run, ShowHelp, ShowVersion, RejectOption };

    // `arguments` as the program got them, the program itself first.
    static CQuilletCommandLineInfo Parse(const QStringList& arguments);

    Request GetRequest() const { return request_; }
    // The file paths in command-line order, made absolute against the current folder, so that
    // they still name the same files when another program (the running instance) opens them.
    const QStringList& Files() const { return files_; }

    // The first option that neither we nor Qt know, for RejectOption.
    const QString& UnknownOption() const { return unknownOption_; }

    // What --help and --version print.
    static QString HelpText();
    static QString VersionText();
    // Prints the help or the version to standard output when the command line asks for one, or
    // the unknown option and the help to standard error (exit status 2), and gives the exit status
    // then; nothing otherwise. Needs no QApplication, so that it works without a display.
    static std::optional<int> AnswerInformationRequest(int argc, char** argv);

private:
    Request request_ = Request::Run;
    QStringList files_;
    QString unknownOption_;
};

}  // namespace tonaro
