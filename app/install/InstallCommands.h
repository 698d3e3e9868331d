#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

#include "app/common/StringTable.h"
#include "palm/InstallRun.h"

class QWidget;

namespace tonaro {

class CPalmDesktop;

// What the install commands take from the program's start-up.
struct InstallContext {
    int debugMode;              // exactly 1: Install writes the plain payloads into the dump folder
    QString dumpFolder;         // made, with its parents, when first written to
    CPalmDesktop& palmDesktop;  // bound again when the user chooses the Palm Desktop folder
};

// The commands that write entries out, each telling its results in words of its own.
enum class WriteCommand { kInstall, kSave, kExport };

// The list that the install commands write from.
class CInstallCommandsTarget {
public:
    virtual ~CInstallCommandsTarget() = default;
    // Every row of the list with its check mark, in the list's order.
    virtual std::vector<InstallListEntry> InstallEntries() const = 0;
    // Every row of the list, marked when it is selected, in the list's order.
    virtual std::vector<InstallListEntry> SelectedEntries() const = 0;
    // Deletes the rows at `indexes` (ascending) once they are installed.
    virtual void RemoveRows(const std::vector<int>& indexes) = 0;
    // Gives the focus back after a command during which the window was disabled and lost `focused`.
    virtual void ApplyFocusRuleFrom(QWidget* focused) = 0;
    // The window that the commands' dialogs belong to.
    virtual QWidget* MainWindow() = 0;
};

// Install on next HotSync, its debug dump, Save Databases to Folder and Export, over the target's
// list: each writes the checked entries (Export the selected ones, as MIDI and WAVE files) through
// the installation core behind the progress window, then tells what was written and what failed.
// Install and the dump remove the written rows; saving to a folder and exporting keep them.
class CInstallCommands {
public:
    CInstallCommands(CInstallCommandsTarget& target, InstallContext context);

    // The dump when the setting DebugMode is exactly 1, else the install for the next HotSync.
    void OnInstall();
    void OnSaveToFolder();
    void OnExport();
    // While entries are written; the list must not change meanwhile.
    bool IsWriting() const { return writing_; }

private:
    // `progressWindow` owns the questions that a run asks.
    using Writer = std::function<InstallOutcome(const std::vector<InstallListEntry>& entries,
                                                CInstallObserver& observer, QWidget& progressWindow)>;
    // How a command's results read, where it wrote, and what follows the completion.
    struct Completion {
        WriteCommand command;  // whose words the results are told in
        QString folder;        // as the user sees it
        bool removeWritten;
        std::function<void()> afterDialog;
    };

    void InstallOnNextHotSync();
    void DumpForDebug();
    // Offers to choose the Palm Desktop folder until the libraries are bound; false when the user
    // gives up.
    bool BindPalmDesktop();
    // Where the Palm Desktop folder has no users: asks for a name and makes that user's folder;
    // false when the user gives up or the folder cannot be made.
    bool OfferNewUser();
    InstallOutcome Write(const QString& title, const Writer& write);
    InstallOutcome Write(const std::vector<InstallListEntry>& entries, const QString& title, const Writer& write);
    // Makes the folder a command writes to, with its parents; false, after telling why, when it
    // cannot be made.
    bool MakeFolder(const QString& folder, TemplateText failure);
    void Report(const InstallOutcome& outcome, const Completion& completion, const QPointer<QWidget>& focused);
    QWidget* MainWindow() const;

    CInstallCommandsTarget& target_;
    InstallContext context_;
    bool writing_ = false;
};

}  // namespace tonaro
