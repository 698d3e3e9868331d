#include "app/install/InstallCommands.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <filesystem>
#include <system_error>

#include "app/common/AppSettings.h"
#include "app/common/ModalSeams.h"
#include "app/common/ProgressWindowSession.h"
#include "app/common/StringTable.h"
#include "app/install/InstallResultDlgs.h"
#include "app/install/InstallUserDlg.h"
#include "app/install/PalmDesktopMissingDlg.h"
#include "app/install/ReplaceQuestionBox.h"
#include "palm/InstallTarget.h"
#include "palm/PalmDesktop.h"

namespace tonaro {

namespace {

std::filesystem::path FolderPath(const QString& folder) {
    return QFile::encodeName(folder).toStdString();
}

// Keeps the progress window alive and shows each file as it is written.
class CProgressWindowObserver final : public CInstallObserver {
public:
    explicit CProgressWindowObserver(CProgressDlg& dialog) : dialog_(dialog) {}
    void PumpMessages() override { dialog_.PumpMessages(); }
    void SetCurrentText(const std::string& fileName) override { dialog_.SetCurrentText(QString::fromUtf8(fileName)); }

private:
    CProgressDlg& dialog_;
};

// A run of the installation core into one folder, as the commands write it.
auto Through(const CInstallRun& run) {
    return [&run](const std::vector<InstallListEntry>& entries, CInstallObserver& observer, QWidget&) {
        return run.Run(entries, observer);
    };
}

// Sets a flag for the life of the object.
class CFlagSet {
public:
    explicit CFlagSet(bool& flag) : flag_(flag) { flag_ = true; }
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
    if (context_.debugMode == 1)
        DumpForDebug();
    else
        InstallOnNextHotSync();
}

void CInstallCommands::InstallOnNextHotSync() {
    const QPointer<QWidget> focused = MainWindow()->focusWidget();
    if (!BindPalmDesktop()) return;
    const CInstallUserChoice choice = context_.palmDesktop.UserChoice();
    CInstallUserDlg users(choice, MainWindow());
    users.Preselect(ReadLastInstallUser());
    if (CModalSeams::RunDialog(users) != QDialog::Accepted) return;
    WriteLastInstallUser(users.UserName());
    const InstallTarget target = users.Target();
    if (target.installFolder.empty()) return;
    const InstallOutcome outcome = Write(
        LoadStr(kIdsInstalling), [&target](const std::vector<InstallListEntry>& entries, CInstallObserver& observer,
                                           QWidget&) { return QueueForNextHotSync(target, entries, observer); });
    Report(outcome, {LoadStr(TemplateText::kInstallDoneText), true, [&] { choice.ResetInstallMaskIfUnset(target); }},
           focused);
}

void CInstallCommands::DumpForDebug() {
    const QPointer<QWidget> focused = MainWindow()->focusWidget();
    const std::filesystem::path folder = FolderPath(context_.dumpFolder);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        CModalSeams::ShowMessage(MainWindow(), CModalSeams::Icon::Warning, LoadStr(kIdsWarning),
                                 LoadStr(TemplateText::kDumpFolderFailed)
                                     .arg(QDir::toNativeSeparators(context_.dumpFolder),
                                          QString::fromLocal8Bit(error.message().c_str())));
        return;
    }
    const CInstallRun run(InstallMode::kDump, folder, LocalTimeNow());
    const InstallOutcome outcome = Write(LoadStr(kIdsInstalling), Through(run));
    Report(outcome, {LoadStr(TemplateText::kInstallDoneText), true, {}}, focused);
}

void CInstallCommands::OnSaveToFolder() {
    const QPointer<QWidget> focused = MainWindow()->focusWidget();
    const QString folder = CModalSeams::GetExistingDirectory(
        MainWindow(), LoadStr(TemplateText::kSaveToFolderCaption),
        ReadRememberedFolder(RememberedFolder::Save, QStandardPaths::DocumentsLocation));
    if (folder.isEmpty()) return;
    WriteRememberedFolder(RememberedFolder::Save, folder);
    // The folder is the user's: a file it holds is replaced only when the user says so.
    const InstallOutcome outcome = Write(
        LoadStr(TemplateText::kSaving),
        [&folder](const std::vector<InstallListEntry>& entries, CInstallObserver& observer, QWidget& progressWindow) {
            CReplaceQuestionBox question(folder, &progressWindow);
            const CInstallRun run(InstallMode::kQueue, FolderPath(folder), LocalTimeNow(), {}, &question);
            return run.Run(entries, observer);
        });
    Report(outcome, {LoadStr(TemplateText::kSavedToFolderText).arg(QDir::toNativeSeparators(folder)), false, {}},
           focused);
}

bool CInstallCommands::BindPalmDesktop() {
    CPalmDesktop& palmDesktop = context_.palmDesktop;
    while (!palmDesktop.IsBound()) {
        CPalmDesktopMissingDlg missing(MainWindow());
        if (CModalSeams::RunDialog(missing) != CPalmDesktopMissingDlg::kChooseFolder) return false;
        const QString folder = CModalSeams::GetExistingDirectory(
            MainWindow(), LoadStr(TemplateText::kChoosePalmDesktopCaption), QDir::homePath());
        if (folder.isEmpty()) return false;
        WritePalmDesktopPath(folder);
        palmDesktop.Bind(FindPalmDesktopPath());
    }
    return true;
}

InstallOutcome CInstallCommands::Write(const QString& title, const Writer& write) {
    const std::vector<InstallListEntry> entries = target_.InstallEntries();
    const CFlagSet writing(writing_);
    CProgressWindowSession session(MainWindow(), title);
    CProgressWindowObserver observer(session.Dialog());
    return write(entries, observer, session.Dialog());
}

void CInstallCommands::Report(const InstallOutcome& outcome, const Completion& completion,
                              const QPointer<QWidget>& focused) {
    if (!outcome.succeeded.empty()) {
        if (completion.removeWritten) target_.RemoveRows(outcome.succeeded);
        CInstallDoneDlg done(completion.text, MainWindow());
        CModalSeams::RunDialog(done);
        if (completion.afterDialog) completion.afterDialog();
    }
    if (!outcome.failed.empty()) {
        CInstallFailedDlg failed(outcome.failed, MainWindow());
        CModalSeams::RunDialog(failed);
    }
    target_.ApplyFocusRuleFrom(focused);
}

}  // namespace tonaro
