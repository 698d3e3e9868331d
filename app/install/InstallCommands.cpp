/*
 * Runs the Install, Save to folder and Export commands and reports their results. Each command
 * first settles its target folder. Write then opens a progress window and passes the entries to a
 * writer callback, together with an observer that pumps messages and shows the current file name.
 * Report removes written rows when asked, shows at most one result dialog, runs any after-dialog
 * step and reapplies focus. Install first binds context_.palmDesktop, asking for a folder until it
 * binds, and may create a first user. writing_ is true for the whole of each Write.
 */
#include "app/install/InstallCommands.h"

#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QStandardPaths>
#include <filesystem>
#include <system_error>

#include "app/common/AppSettings.h"
#include "app/common/ModalSeams.h"
#include "app/common/ProgressWindowSession.h"
#include "app/common/StringTable.h"
#include "app/install/ExportDlg.h"
#include "app/install/InstallResultDlgs.h"
#include "app/install/InstallUserDlg.h"
#include "app/install/PalmDesktopMissingDlg.h"
#include "app/install/ReplaceQuestionBox.h"
#include "palm/InstallTarget.h"
#include "palm/PalmDesktop.h"
#include "palm/PalmDesktopStandIn.h"

namespace tonaro {

namespace {

std::filesystem::path FolderPath(const QString& folder) {
    // The name goes through QFile's file-name encoding, so the path holds the same bytes Qt would
    // use for that file.
    return QFile::encodeName(folder).toStdString();
}

QString ShownFolder(const std::filesystem::path& folder) {
    // Reverses FolderPath and adds native separators for display.
    return QDir::toNativeSeparators(QFile::decodeName(QByteArray::fromStdString(folder.string())));
}

QString SystemReason(int error) {
    // Turns a system error number into the system's message text, decoded from the local 8-bit
    // encoding.
    return QString::fromLocal8Bit(std::system_category().message(error));
}

// Why an entry could not be queued: the system's reason where it gave one.
QString FailureReason(const InstallEntryState& state) {
    // A name clash has no system error, so it gets its own text; an error of 0 means no system
    // reason was recorded.
    if (state.status == InstallEntryStatus::kNoFreeName) return LoadStr(TemplateText::kReasonNoFreeName);
    return state.error ? SystemReason(state.error) : LoadStr(TemplateText::kReasonNotWritten);
}

std::vector<std::string> FailureLines(const InstallOutcome& outcome) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < outcome.failed.size(); ++i) {
        // A failed entry without a matching reason gets an empty reason, so the index never reads
        // past the reasons.
        const QString reason = i < outcome.reasons.size() ? FailureReason(outcome.reasons[i]) : QString();
        lines.push_back(LoadStr(TemplateText::kFailedWithReason)
                            .arg(QString::fromUtf8(outcome.failed[i]), reason)
                            .toUtf8()
                            .toStdString());
    }
    return lines;
}

// The words of one command's results.
struct ResultWords {
    QString partTitle;
    QString failedTitle;
    TemplateText partSummary;  // %1 written of %2 reached, into the folder %3; its plural follows %2
    QString failedIntro;
};

ResultWords WordsFor(WriteCommand command) {
    switch (command) {
        case WriteCommand::kSave:
            return {LoadStr(TemplateText::kSavePartTitle), LoadStr(TemplateText::kSaveFailedTitle),
                    TemplateText::kSavePartSummary, LoadStr(TemplateText::kSaveFailedIntro)};
        case WriteCommand::kExport:
            return {LoadStr(TemplateText::kExportPartTitle), LoadStr(TemplateText::kExportFailedTitle),
                    TemplateText::kExportPartSummary, LoadStr(TemplateText::kExportFailedIntro)};
        case WriteCommand::kInstall:
            // kInstall continues to the return after the switch, which also serves any value the
            // switch does not name.
            break;
    }
    // Install uses the generic warning string as its failure title.
    return {LoadStr(TemplateText::kInstallPartTitle), LoadStr(kIdsWarning), TemplateText::kInstallPartSummary,
            LoadStr(TemplateText::kInstallFailedIntro)};
}

// The completion window of a run that wrote every entry it reached.
InstallDoneText DoneText(WriteCommand command, const QString& folder) {
    switch (command) {
        case WriteCommand::kSave:
            return {LoadStr(TemplateText::kSaveDoneTitle), LoadStr(TemplateText::kSavedToFolderText).arg(folder), {}};
        case WriteCommand::kExport:
            return {
                LoadStr(TemplateText::kExportDoneTitle), LoadStr(TemplateText::kExportedToFolderText).arg(folder), {}};
        case WriteCommand::kInstall:
            break;
    }
    // Only Install fills the third field with the written-to line; Save and Export name the folder
    // inside the main text.
    return {LoadStr(TemplateText::kInstallDoneTitle), LoadStr(TemplateText::kInstallDoneText),
            LoadStr(TemplateText::kInstallWrittenTo).arg(folder)};
}

// The one window of a run that failed some entries: how many of them went where, and why the
// others did not.
InstallFailedText FailedText(const InstallOutcome& outcome, WriteCommand command, const QString& folder) {
    const ResultWords words = WordsFor(command);
    const size_t written = outcome.succeeded.size();
    // When nothing was written, the summary carries no counts, only the folder.
    if (written == 0)
        return {words.failedTitle, LoadStr(TemplateText::kNothingWrittenTo).arg(folder), words.failedIntro,
                FailureLines(outcome)};
    // reached counts written plus failed entries. For example, 3 written and 2 failed give reached
    // 5 and a summary of 3 of 5 into the folder, with the plural chosen by 5.
    const size_t reached = written + outcome.failed.size();
    return {words.partTitle, LoadStr(words.partSummary, int(reached)).arg(written).arg(reached).arg(folder),
            words.failedIntro, FailureLines(outcome)};
}

// Keeps the progress window alive and shows each file as it is written.
class CProgressWindowObserver final : public CInstallObserver {
public:
    explicit CProgressWindowObserver(CProgressDlg& dialog) : dialog_(dialog) {}
    // Called by the running install so the progress window keeps processing events during long
    // work.
    void PumpMessages() override { dialog_.PumpMessages(); }
    void SetCurrentText(const std::string& fileName) override { dialog_.SetCurrentText(QString::fromUtf8(fileName)); }

private:
    CProgressDlg& dialog_;
};

// A run of the installation core into one folder, as the commands write it.
auto Through(const CInstallRun& run) {
    // The run is captured by reference, so it must outlive the Write call; the progress window
    // argument is ignored.
    return [&run](const std::vector<InstallListEntry>& entries, CInstallObserver& observer, QWidget&) {
        return run.Run(entries, observer);
    };
}

// Sets a flag for the life of the object.
class CFlagSet {
public:
    explicit CFlagSet(bool& flag) : flag_(flag) { flag_ = true; }
    // Clears the flag on every exit from the scope, including an exception.
    ~CFlagSet() { flag_ = false; }
    CFlagSet(const CFlagSet&) = delete;
    CFlagSet& operator=(const CFlagSet&) = delete;

private:
    bool& flag_;
};

}  // namespace

CInstallCommands::CInstallCommands(CInstallCommandsTarget& target, InstallContext context)
    : target_(target), context_(std::move(context)) {}

QWidget* CInstallCommands::MainWindow() const {
    return target_.MainWindow();
}

void CInstallCommands::OnInstall() {
    // A debug mode of 1 writes into the dump folder instead of taking the normal install path.
    if (context_.debugMode == 1)
        DumpForDebug();
    else
        InstallOnNextHotSync();
}

void CInstallCommands::InstallOnNextHotSync() {
    // Focus is saved before any dialog opens and kept in a QPointer, which becomes null if that
    // widget is destroyed in the meantime; Report passes it to ApplyFocusRuleFrom.
    const QPointer<QWidget> focused = MainWindow()->focusWidget();
    if (!BindPalmDesktop()) return;
    const CInstallUserChoice choice = context_.palmDesktop.UserChoice();
    // With no users, the user may create one; declining ends the command. When no new user can be
    // offered, the command continues with the empty choice.
    if (choice.Users().empty() && !OfferNewUser()) return;
    CInstallUserDlg users(choice, MainWindow());
    users.Preselect(ReadLastInstallUser());
    if (CModalSeams::RunDialog(users) != QDialog::Accepted) return;
    // The user is remembered as soon as the dialog is accepted, even if the target below turns out
    // empty.
    WriteLastInstallUser(users.UserName());
    const InstallTarget target = users.Target();
    // An empty install folder means there is no target, so nothing is written or reported.
    if (target.installFolder.empty()) return;
    const InstallOutcome outcome = Write(
        LoadStr(kIdsInstalling), [&target](const std::vector<InstallListEntry>& entries, CInstallObserver& observer,
                                           QWidget&) { return QueueForNextHotSync(target, entries, observer); });
    // Install removes the written rows from the list. afterDialog runs after the result window and
    // passes the chosen target to ResetInstallMaskIfUnset; the captured references stay valid
    // because Report returns before this function does.
    Report(outcome,
           {WriteCommand::kInstall, ShownFolder(target.installFolder), true,
            [&] { choice.ResetInstallMaskIfUnset(target); }},
           focused);
}

bool CInstallCommands::MakeFolder(const QString& folder, TemplateText failure) {
    std::error_code error;
    // create_directories also succeeds when the folder already exists; the error_code form reports
    // failure without throwing.
    std::filesystem::create_directories(FolderPath(folder), error);
    if (!error) return true;
    CModalSeams::ShowMessage(
        MainWindow(), CModalSeams::Icon::Warning, LoadStr(kIdsWarning),
        LoadStr(failure).arg(QDir::toNativeSeparators(folder), QString::fromLocal8Bit(error.message().c_str())));
    return false;
}

void CInstallCommands::DumpForDebug() {
    const QPointer<QWidget> focused = MainWindow()->focusWidget();
    if (!MakeFolder(context_.dumpFolder, TemplateText::kDumpFolderFailed)) return;
    // The run is declared in this scope so it lives through the whole Write, as Through requires.
    const CInstallRun run(InstallMode::kDump, FolderPath(context_.dumpFolder), LocalTimeNow());
    const InstallOutcome outcome = Write(LoadStr(kIdsInstalling), Through(run));
    Report(outcome, {WriteCommand::kInstall, QDir::toNativeSeparators(context_.dumpFolder), true, {}}, focused);
}

void CInstallCommands::OnSaveToFolder() {
    const QPointer<QWidget> focused = MainWindow()->focusWidget();
    const QString folder = CModalSeams::GetExistingDirectory(
        MainWindow(), LoadStr(TemplateText::kSaveToFolderCaption),
        ReadRememberedFolder(RememberedFolder::Save, QStandardPaths::DocumentsLocation));
    if (folder.isEmpty()) return;
    // The folder is remembered before writing, so a failed run still keeps it.
    WriteRememberedFolder(RememberedFolder::Save, folder);
    // The folder is the user's: a file it holds is replaced only when the user says so.
    const InstallOutcome outcome = Write(
        LoadStr(TemplateText::kSaving),
        [&folder](const std::vector<InstallListEntry>& entries, CInstallObserver& observer, QWidget& progressWindow) {
            // The question box is parented to the progress window so that replace questions appear
            // over it; the box and the run exist only for this call.
            CReplaceQuestionBox question(folder, &progressWindow);
            const CInstallRun run(InstallMode::kQueue, FolderPath(folder), LocalTimeNow(), {}, &question);
            return run.Run(entries, observer);
        });
    Report(outcome, {WriteCommand::kSave, QDir::toNativeSeparators(folder), false, {}}, focused);
}

void CInstallCommands::OnExport() {
    const QPointer<QWidget> focused = MainWindow()->focusWidget();
    // The dialog starts from the last Export folder, or from Music. Export writes only the
    // selected entries, which is why it uses the Write overload that takes the entries.
    CExportDlg dialog(ReadRememberedFolder(RememberedFolder::Export, QStandardPaths::MusicLocation), MainWindow());
    if (CModalSeams::RunDialog(dialog) != QDialog::Accepted) return;
    const QString folder = dialog.Folder();
    // A typed folder may not exist yet, so it is created first; it is remembered only once it
    // exists.
    if (!MakeFolder(folder, TemplateText::kExportFolderFailed)) return;
    WriteRememberedFolder(RememberedFolder::Export, folder);
    const InstallMode mode = dialog.Pcm() ? InstallMode::kExportPcm : InstallMode::kExport;
    const InstallOutcome outcome =
        Write(target_.SelectedEntries(), LoadStr(TemplateText::kExporting),
              [&folder, mode](const std::vector<InstallListEntry>& entries, CInstallObserver& observer,
                              QWidget& progressWindow) {
                  CReplaceQuestionBox question(folder, &progressWindow);
                  const CInstallRun run(mode, FolderPath(folder), LocalTimeNow(), {}, &question);
                  return run.Run(entries, observer);
              });
    Report(outcome, {WriteCommand::kExport, QDir::toNativeSeparators(folder), false, {}}, focused);
}

bool CInstallCommands::BindPalmDesktop() {
    CPalmDesktop& palmDesktop = context_.palmDesktop;
    // Read again at every start: the folder or its setting may have come since the last.
    palmDesktop.Bind(FindPalmDesktopPath());
    // Each pass shows the missing dialog, lets the user pick a folder, stores it and binds again.
    // Any answer other than choosing a folder, or a cancelled chooser, ends the command.
    while (!palmDesktop.IsBound()) {
        // The extra folder hint is given only when an executable of that name is found on the
        // PATH.
        const QString jpilot = QStandardPaths::findExecutable(QStringLiteral("jpilot")).isEmpty()
                                   ? QString()
                                   : ShownFolder(CJPilotHome::ExpectedFolder());
        CPalmDesktopMissingDlg missing(MainWindow(), jpilot);
        if (CModalSeams::RunDialog(missing) != CPalmDesktopMissingDlg::kChooseFolder) return false;
        const QString folder = CModalSeams::GetExistingDirectory(
            MainWindow(), LoadStr(TemplateText::kChoosePalmDesktopCaption), QDir::homePath());
        if (folder.isEmpty()) return false;
        WritePalmDesktopPath(folder);
        palmDesktop.Bind(FindPalmDesktopPath());
    }
    return true;
}

bool CInstallCommands::OfferNewUser() {
    const std::optional<std::string> palm = FindPalmDesktopPath();
    // Without a folder offer or a stored path there is nowhere to create a user, so the command
    // continues with no users.
    if (!CPalmDesktopMissingDlg::kOffersFolder || !palm) return true;
    QInputDialog ask(MainWindow());
    ask.setObjectName(QStringLiteral("newUserDialog"));
    ask.setWindowTitle(LoadStr(TemplateText::kNewUserTitle));
    ask.setLabelText(LoadStr(TemplateText::kNewUserPrompt).arg(ShownFolder(*palm)));
    // The suggested name is the USER environment variable, else the name of the home folder.
    ask.setTextValue(qEnvironmentVariable("USER", QDir::home().dirName()));
    for (;;) {
        if (CModalSeams::RunDialog(ask) != QDialog::Accepted) return false;
        const QString name = ask.textValue().trimmed();
        const std::error_code error = CPalmDesktopStandIn::MakeUser(*palm, QFile::encodeName(name).toStdString());
        if (!error) return true;
        // An invalid name shows a warning and asks again with the typed name kept; any other error
        // ends the command.
        const bool badName = error == std::errc::invalid_argument;
        CModalSeams::ShowMessage(
            MainWindow(), CModalSeams::Icon::Warning, LoadStr(TemplateText::kNewUserTitle),
            badName ? LoadStr(TemplateText::kNewUserBadName).arg(name)
                    : LoadStr(TemplateText::kNewUserFailed).arg(name, QString::fromLocal8Bit(error.message())));
        if (!badName) return false;
    }
}

InstallOutcome CInstallCommands::Write(const QString& title, const Writer& write) {
    return Write(target_.InstallEntries(), title, write);
}

InstallOutcome CInstallCommands::Write(const std::vector<InstallListEntry>& entries, const QString& title,
                                       const Writer& write) {
    // writing_ stays true until the writer returns, including while it pumps messages.
    const CFlagSet writing(writing_);
    CProgressWindowSession session(MainWindow(), title);
    // The observer refers to the session's dialog; it is declared after the session, so it is
    // destroyed first.
    CProgressWindowObserver observer(session.Dialog());
    return write(entries, observer, session.Dialog());
}

void CInstallCommands::Report(const InstallOutcome& outcome, const Completion& completion,
                              const QPointer<QWidget>& focused) {
    // Rows are removed before any dialog appears, so the list behind the result window already
    // shows what remains.
    if (!outcome.succeeded.empty() && completion.removeWritten) target_.RemoveRows(outcome.succeeded);
    // Any failure shows only the failure window, which also counts what was written; the done
    // window needs every reached entry written. If nothing was reached, no window appears.
    if (!outcome.failed.empty()) {
        CInstallFailedDlg failed(FailedText(outcome, completion.command, completion.folder), MainWindow());
        CModalSeams::RunDialog(failed);
    } else if (!outcome.succeeded.empty()) {
        CInstallDoneDlg done(DoneText(completion.command, completion.folder), MainWindow());
        CModalSeams::RunDialog(done);
    }
    // Runs only when at least one entry was written.
    if (!outcome.succeeded.empty() && completion.afterDialog) completion.afterDialog();
    // Focus is reapplied from the widget focused before the command, or from null if that widget
    // is gone.
    target_.ApplyFocusRuleFrom(focused);
}

}  // namespace tonaro
