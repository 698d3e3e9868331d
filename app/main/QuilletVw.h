#pragma once

#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/add/AddFilesRun.h"
#include "app/common/PlayEvents.h"
#include "app/install/InstallCommands.h"
#include "app/main/ListEdits.h"

class QLabel;
class QPushButton;
class QUndoStack;

namespace tonaro {

class CAudioListCtrl;
class CAudioListModel;
class CAudioRow;
class CPreviewPlayer;
struct Command;
struct CommandState;

// The working surface of the main window: the audio list, the eight command buttons and the
// preview's time label. It owns the rows (through its model), the preview player and the
// pending lists of the add-files flow; every command of the menus, buttons and keys ends here.
class CQuilletVw final : public QWidget,
                         private CAddFilesTarget,
                         private CInstallCommandsTarget,
                         private CListEditTarget {
    Q_OBJECT

public:
    CQuilletVw(std::unique_ptr<CPreviewPlayer> player, const InstallContext& install, QWidget* parent);
    ~CQuilletVw() override;

    // Sets up the list's columns once the form has its size.
    void InitialUpdate();
    // Tells the user once when the preview cannot work; Play then stays disabled.
    void ReportPlayerReadiness();

    // Commands.
    void OnAdd();
    // Adds the sound files in and below a chosen folder.
    void OnAddFolder();
    void OnDelete();
    void OnRename();
    void OnPlay();
    void OnStop();
    void OnPlayToggle();
    void OnAdjustRate();
    void OnAdjustVolume();
    void OnInstall();
    void OnSaveToFolder();
    void OnExport();
    void OnCheck();
    void OnUncheck();
    void OnCheckAll();
    void OnUncheckAll();
    void OnUndo();
    void OnRedo();
    // The Undo and Redo items' texts, naming the edit they would undo or redo.
    QString UndoMenuText() const;
    QString RedoMenuText() const;
    // What the enabling rules of the commands (Commands.h) look at now.
    CommandState CommandStateNow() const;
    bool IsCommandEnabled(int id) const;

    // The add-files flow.
    void ClearPendingLists();
    void AppendPendingFile(const QString& path);
    void RunAddFiles();
    // A batch is reading its files (its warnings may follow).
    bool IsReadingFiles() const { return reading_; }
    // Installing or saving writes the checked entries; the list must not change meanwhile.
    bool IsWritingFiles() const { return installCommands_.IsWriting(); }

    // Rows.
    CAudioListModel& Model() const { return *model_; }
    CAudioListCtrl& List() const { return *list_; }
    CPreviewPlayer& Player() const { return *player_; }
    bool AddRow(std::unique_ptr<CAudioRow>& row) override;
    // Deletes the rows at `indexes` (ascending) for good, stopping a preview of any of them first:
    // installed rows leave the list, and the edits before no longer apply.
    void RemoveRows(const std::vector<int>& indexes) override;
    void RefreshRow(int index);
    uint64_t CheckedTotal() const;
    int CurrentIndex() const;
    CAudioRow* CurrentRow() const;
    CAudioRow* PlayingRow() const { return playingRow_; }

    void ShowPlayTime(uint32_t seconds);
    // Stops a running preview and clears its row's playing mark.
    void StopPreview();
    // Stops a preview and deletes every row, as the window closes.
    void CloseAll();
    // Re-evaluates every command's state and moves the focus off controls that became disabled.
    void ApplyFocusRule();
    // The same for a command during which the window was disabled and lost `focused`.
    void ApplyFocusRuleFrom(QWidget* focused) override;
    // The form's own size, which the window is fitted to.
    QSize sizeHint() const override { return formSize_; }

Q_SIGNALS:
    // The checked total changed; the status bar shows it.
    void checkedTotalChanged(uint64_t total);
    // Command states were re-evaluated.
    void commandStatesChanged();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* MainWindow() override { return window(); }
    QWidget* ListWidget() override;
    std::vector<InstallListEntry> InstallEntries() const override;
    std::vector<InstallListEntry> SelectedEntries() const override;
    // The form's button of a command, wired to its handler.
    QPushButton* MakeButton(const Command& command);
    void LayOutForm();
    void UpdateCommandStates();
    void SetDefaultButton(QPushButton* button);
    void PlayRow(int index);
    // Runs an adjustment dialog for the current row; after OK its cells and the total follow, and
    // the change is kept for Undo under `editName`.
    template <typename Dialog>
    void RunAdjustDialog(int command, TemplateText editName);
    void OnNameEdited(int row, const QString& text);
    void OnPlayerEvent(const CPlayEvent& event);
    void UpdateCheckedTotal();
    // Does `edit` and keeps it for Undo; the focus rule follows.
    void Push(QUndoCommand* edit);
    void CheckRows(const std::vector<int>& indexes, bool checked);
    CAudioListModel& EditedModel() override { return *model_; }
    void ReleaseRow(const CAudioRow& row) override;
    void SelectRows(const std::vector<int>& indexes) override;

    std::unique_ptr<CPreviewPlayer> player_;
    CWindowPlayReceiver receiver_;
    CAudioRow* playingRow_ = nullptr;
    CAudioListModel* model_;
    CAudioListCtrl* list_;
    QPushButton* adjustVolume_;
    QPushButton* adjustRate_;
    QLabel* timeLabel_;
    QPushButton* install_;
    QPushButton* stop_;
    QPushButton* play_;
    QPushButton* rename_;
    QPushButton* delete_;
    QPushButton* add_;
    std::map<int, QPushButton*> buttons_;  // by command id
    QSize formSize_;
    bool updated_ = false;  // the first update ran
    bool adding_ = false;
    bool reading_ = false;
    QStringList pendingFiles_;
    AddFailures failures_;
    CInstallCommands installCommands_;
    QUndoStack* edits_;
    std::vector<CAudioRow*> addedRows_;  // by the add-files batch that runs
};

}  // namespace tonaro
