#pragma once

#include <QMainWindow>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>

#include "app/help/HelpHost.h"
#include "app/help/MainWindowHelp.h"
#include "app/main/StatusPaneLabel.h"
#include "audio/LegacyCodePage.h"

class QLabel;
class QMenu;

namespace tonaro {

class CHandheldLanguageMenu;
class CPreviewPlayer;
class CQuilletVw;
struct InstallContext;

// The program's one window: menus, accelerators, the status bar with its message pane and the
// checked total, the context menu, dropped files and closing. Its view does the work.
class CMainFrame final : public QMainWindow, public CHelpHost {
    Q_OBJECT

public:
    CMainFrame(std::unique_ptr<CPreviewPlayer> player, const InstallContext& install);
    ~CMainFrame() override;

    CQuilletVw& View() const { return *view_; }
    // Fits the window to the form, fixes its minimum size and centres it on the screen.
    void InitialUpdate();
    // The action of a command number (ResourceIds.h); null for a number without one.
    QAction* Action(int command) const;
    QMenu* ContextMenu() const { return contextMenu_; }
    QLabel* MessagePane() const { return messagePane_; }
    QLabel* TotalPane() const { return totalPane_; }
    // Puts a string of the table into the message pane.
    void SetMessage(int stringId);
    QMainWindow& Frame() override { return *this; }
    int StatusMessage() const override { return message_; }
    void SetStatusMessage(int stringId) override { SetMessage(stringId); }
    // Adds files in one add-files run, as dropped files and the command line do. Files that
    // arrive while a batch, a deletion, a write or a modal window runs wait until all have ended
    // and then go in a run of their own.
    void AddFiles(const QStringList& paths);

    // Commands of the window itself (Commands.cpp holds the table of all commands).
    void OnExit();
    void OnAbout();
    void OnHelpContents();
    void OnHelp();
    void OnContextHelp();
    // Stores names from now on, and those of the list at once, for a handheld of that code page.
    void OnHandheldLanguage(LegacyCodePage codePage);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateStatusBar();
    void UpdateActions();
    void ShowTotal(uint64_t total);

    CQuilletVw* view_;
    std::map<int, QAction*> actions_;
    QMenu* contextMenu_ = nullptr;
    CHandheldLanguageMenu* handheldLanguage_ = nullptr;
    CStatusPaneLabel* messagePane_ = nullptr;
    QLabel* totalPane_ = nullptr;
    QStringList waitingFiles_;
    int message_ = 0;              // number of the string in the message pane; 0 for a menu prompt
    CMainWindowHelp help_{*this};  // last, so that it goes first
};

}  // namespace tonaro
