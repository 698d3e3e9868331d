/*
 * Holds the main form's working surface: it builds the command buttons from the command table,
 * lays them out in dialog units beside the audio list, and routes each button, key and menu
 * command to a handler. Row edits (delete, check, rename, adjust, add) become QUndoCommands pushed
 * on edits_; QUndoStack::push runs their redo at once, and each push, undo or redo first notes the
 * focused widget and then reruns the focus rule. That rule re-evaluates every command's state and
 * moves focus off buttons that became disabled. Previews run through player_, whose CPlayEvent
 * events are handled in event(), and playingRow_ marks the row being previewed. Adding reads the
 * pending paths as one batch that becomes a single undoable edit, then reports any failures.
 */
#include "app/main/QuilletVw.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QUndoStack>
#include <algorithm>
#include <numeric>
#include <utility>

#include "app/add/AddFileDialog.h"
#include "app/add/AddWarningDlg.h"
#include "app/adjust/SampleRateDlg.h"
#include "app/adjust/VolumeDlg.h"
#include "app/common/AppSettings.h"
#include "app/common/CellTexts.h"
#include "app/common/DialogUnits.h"
#include "app/common/DisabledWindow.h"
#include "app/common/IdleGate.h"
#include "app/common/ModalSeams.h"
#include "app/common/ResourceIds.h"
#include "app/common/StringTable.h"
#include "app/main/AudioListCtrl.h"
#include "app/main/AudioListModel.h"
#include "app/main/Commands.h"
#include "app/main/HandheldLanguage.h"
#include "audio/WaveItem.h"
#include "palm/AudioRow.h"
#include "palm/RowOutput.h"
#include "preview/PreviewPlayer.h"

namespace tonaro {

namespace {

// The form, in dialog units.
constexpr QSize kFormSize(424, 193);
// The column's positions. The gap between the list and the column is kButtonX - kListWidth = 326 -
// 318 = 8 units. The right margin is 424 - 326 - 90 = 8 units.
constexpr int kListWidth = 318;
constexpr int kButtonX = 326;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 18;
constexpr int kTimeLabelWidth = 21;
constexpr int kTimeLabelHeight = 8;
// Install ends at 162 + 30 = 192, which leaves 193 - 192 = 1 unit below it at the form's height.
constexpr int kInstallY = 162;
constexpr int kInstallHeight = 30;

}  // namespace

// The initialiser order follows the header's member order, so edits_ is created last. The buttons
// and the layout are made in the body once model_ and list_ exist.
CQuilletVw::CQuilletVw(std::unique_ptr<CPreviewPlayer> player, const InstallContext& install, QWidget* parent)
    : QWidget(parent),
      player_(std::move(player)),
      receiver_(this),
      model_(new CAudioListModel(this)),
      list_(new CAudioListCtrl(this)),
      installCommands_(*this, install),
      edits_(new QUndoStack(this)) {
    setObjectName(QStringLiteral("mainView"));
    // Only commands that have a button spec get a widget. MakeButton also connects each one to its
    // command's handler.
    for (const Command& command : Commands())
        if (command.button) buttons_[command.id] = MakeButton(command);
    // at() throws std::out_of_range if the command table has no button for one of these ids, so
    // each of the eight needs a button entry.
    add_ = buttons_.at(ids::kCmdAdd);
    delete_ = buttons_.at(ids::kCmdDelete);
    rename_ = buttons_.at(ids::kCmdRename);
    adjustRate_ = buttons_.at(ids::kCmdAdjustRate);
    adjustVolume_ = buttons_.at(ids::kCmdAdjustVolume);
    play_ = buttons_.at(ids::kCmdPlay);
    stop_ = buttons_.at(ids::kCmdStop);
    install_ = buttons_.at(ids::kCmdInstall);
    timeLabel_ = new QLabel(LoadStr(TemplateText::kTimeZero), this);
    timeLabel_->setObjectName(QStringLiteral("timeLabel"));

    list_->SetModel(model_);
    list_->installEventFilter(this);
    // Tab order runs from the list down the column as laid out; the time label is not in the
    // chain.
    QWidget* const chain[] = {list_, add_, delete_, rename_, adjustRate_, adjustVolume_, play_, stop_, install_};
    for (size_t i = 1; i < std::size(chain); ++i) setTabOrder(chain[i - 1], chain[i]);

    connect(model_, &CAudioListModel::checkedRowsChanged, this, &CQuilletVw::UpdateCheckedTotal);
    // A click on a row's check box goes through CheckRows, so it becomes an undoable edit like the
    // Check commands.
    connect(model_, &CAudioListModel::checkRequested, this,
            [this](int index, bool checked) { CheckRows({index}, checked); });
    connect(edits_, &QUndoStack::indexChanged, this, &CQuilletVw::UpdateCommandStates);
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CQuilletVw::ApplyFocusRule);
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this, &CQuilletVw::ApplyFocusRule);
    // Queued, so the rename runs from the event loop after the list's own editing code has
    // returned. That code may show a message box or reopen the editor.
    connect(list_, &CAudioListCtrl::nameEdited, this, &CQuilletVw::OnNameEdited, Qt::QueuedConnection);
    connect(list_, &CAudioListCtrl::rowDoubleClicked, this, [this] { OnPlay(); });

    LayOutForm();
    // This sets the buttons' first enabled states before the window shows.
    UpdateCommandStates();
}

CQuilletVw::~CQuilletVw() {
    // CloseAll stops a running preview before the rows are deleted.
    CloseAll();
}

QPushButton* CQuilletVw::MakeButton(const Command& command) {
    const CommandButton& spec = *command.button;
    // A button without text (the icon buttons) gets an empty caption.
    auto* button = new QPushButton(spec.text ? LoadStr(*spec.text) : QString(), this);
    button->setObjectName(QString::fromLatin1(spec.name));
    button->setAutoDefault(true);
    button->setToolTip(LoadStr(command.prompt));
    button->setStatusTip(LoadStr(command.prompt));
    button->setProperty(ids::kHelpIdProperty, spec.helpId);
    // A non-empty icon name makes this an icon button.
    if (*spec.icon) {
        button->setIcon(QIcon(QString::fromLatin1(spec.icon)));
        // An icon button is still read out by its command's name.
        button->setAccessibleName(LoadStr(command.text).remove(QLatin1Char('&')));
    }
    connect(button, &QPushButton::clicked, this, command.onView);
    return button;
}

QWidget* CQuilletVw::ListWidget() {
    return list_;
}

std::vector<InstallListEntry> CQuilletVw::InstallEntries() const {
    return model_->InstallEntries();
}

std::vector<InstallListEntry> CQuilletVw::SelectedEntries() const {
    std::vector<InstallListEntry> entries = model_->InstallEntries();
    // Every entry is first unchecked, then the selected rows are marked. Writing "checked" entries
    // then writes the selection. The list's indexes must be within the model's rows.
    for (InstallListEntry& entry : entries) entry.checked = false;
    for (const int index : list_->SelectedIndexes()) entries[size_t(index)].checked = true;
    return entries;
}

void CQuilletVw::LayOutForm() {
    const CDialogUnits units(font());
    // The column as designed, wider where a caption needs more room (longer words of other
    // languages), and the list wider by what longer headings take; the form grows by both.
    int buttonWidth = units.X(kButtonWidth);
    // Play and Stop are icon buttons and do not widen the column, though they get its width below.
    for (const QWidget* button : {add_, delete_, rename_, adjustRate_, adjustVolume_, install_})
        buttonWidth = std::max(buttonWidth, button->sizeHint().width());
    // Only the width grows. For example, if the design width is 135 px, the widest caption needs
    // 150 px and the headings need 20 px more, the form becomes 15 + 20 = 35 px wider.
    formSize_ = units.Size(kFormSize.width(), kFormSize.height()) +
                QSize(buttonWidth - units.X(kButtonWidth) + list_->HeadingsGrowth(), 0);
    // The column's controls from the top, and Install at the bottom, at the form's positions; the
    // gaps are taken between rounded positions so that the pixels match the form's.
    const struct {
        QWidget* control;
        int y;
        int height;
    } kColumn[] = {
        {add_, 1, kButtonHeight},         {delete_, 21, kButtonHeight},        {rename_, 41, kButtonHeight},
        {adjustRate_, 61, kButtonHeight}, {adjustVolume_, 81, kButtonHeight},  {play_, 104, kButtonHeight},
        {stop_, 124, kButtonHeight},      {timeLabel_, 149, kTimeLabelHeight},
    };
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    int bottom = 0;
    // Each spacing is the distance from the previous control's rounded bottom to this control's
    // rounded top. For example, Add sits at Y(1) and ends at Y(1)+Y(18), and Delete's gap is Y(21)
    // minus that. Rounding errors therefore never add up down the column.
    for (const auto& control : kColumn) {
        column->addSpacing(units.Y(control.y) - bottom);
        if (control.control == timeLabel_) {
            timeLabel_->setMinimumSize(units.X(kTimeLabelWidth), units.Y(control.height));
            column->addWidget(timeLabel_, 0, Qt::AlignLeft);
            // The label may need more height than designed in a larger font, so its bottom is
            // taken from the larger of the two heights.
            bottom = units.Y(control.y) + std::max(units.Y(control.height), timeLabel_->sizeHint().height());
        } else {
            control.control->setFixedSize(buttonWidth, units.Y(control.height));
            column->addWidget(control.control);
            bottom = units.Y(control.y) + units.Y(control.height);
        }
    }
    // The stretch takes any extra height, which keeps Install pinned to the bottom.
    column->addStretch(1);
    install_->setFixedSize(buttonWidth, units.Y(kInstallHeight));
    column->addWidget(install_);
    // This leaves the form's bottom margin below Install, about Y(1) at the designed height.
    column->addSpacing(formSize_.height() - units.Y(kInstallY) - units.Y(kInstallHeight));

    // The list takes every change of the window's size; the column keeps its width.
    auto* form = new QHBoxLayout(this);
    // The column is fixed-size, so a wider window only widens the list, which has stretch 1.
    form->setContentsMargins(0, 0, units.X(kFormSize.width()) - units.X(kButtonX) - units.X(kButtonWidth), 0);
    form->setSpacing(units.X(kButtonX) - units.X(kListWidth));
    form->addWidget(list_, 1);
    form->addLayout(column);
    resize(formSize_);

    // The icons are two thirds of a button's height: 27 px buttons get 18 px icons.
    const int iconSide = units.Y(kButtonHeight) * 2 / 3;
    play_->setIconSize(QSize(iconSide, iconSide));
    stop_->setIconSize(QSize(iconSide, iconSide));
}

void CQuilletVw::InitialUpdate() {
    // This runs only once, even if the frame calls it again.
    if (updated_) return;
    updated_ = true;
    // The layout is activated first so that the list has its real width when its columns are
    // sized.
    layout()->activate();
    list_->SetUpColumns();
    SetDefaultButton(add_);
    ApplyFocusRule();
}

void CQuilletVw::ReportPlayerReadiness() {
    if (player_->IsReady()) return;
    // A synthesizer that loaded but is not ready points to the wave output; otherwise the
    // synthesizer is reported missing.
    CModalSeams::ShowMessage(window(), CModalSeams::Icon::None, LoadStr(kIdsAppTitle),
                             LoadStr(player_->IsSynthLoaded() ? kIdsWaveOutFailed : kIdsSynthMissing));
}

bool CQuilletVw::event(QEvent* event) {
    // The preview's progress and end events arrive as this custom event type and are consumed
    // here.
    if (event->type() == CPlayEvent::EventType()) {
        OnPlayerEvent(static_cast<const CPlayEvent&>(*event));
        return true;
    }
    return QWidget::event(event);
}

bool CQuilletVw::eventFilter(QObject* watched, QEvent* event) {
    // Return in the list presses the default button, as in a dialog.
    if (watched == list_ && event->type() == QEvent::KeyPress && !list_->IsRenaming()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // findChildren searches all descendants. The first button that is both default and
            // enabled is clicked; if there is none, the key goes on as usual.
            for (QPushButton* button : findChildren<QPushButton*>())
                if (button->isDefault() && button->isEnabled()) {
                    button->click();
                    return true;
                }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Commands.

CommandState CQuilletVw::CommandStateNow() const {
    const CAudioRow* current = CurrentRow();
    CommandState state;
    state.hasSelection = list_->selectionModel()->hasSelection();
    state.hasCurrent = current != nullptr;
    state.currentIsWave = current && current->Class() == AudioClass::Wave;
    state.playing = player_->IsPlaying();
    state.playerReady = player_->IsReady();
    // An empty list never counts as having checked rows, whatever the total says.
    state.hasChecked = model_->rowCount() > 0 && CheckedTotal() != 0;
    state.adding = adding_;
    state.hasRows = model_->rowCount() > 0;
    state.canUndo = edits_->canUndo();
    state.canRedo = edits_->canRedo();
    return state;
}

bool CQuilletVw::IsCommandEnabled(int id) const {
    const Command* command = FindCommand(id);
    return command && command->enabled(CommandStateNow());
}

void CQuilletVw::UpdateCommandStates() {
    const CommandState state = CommandStateNow();
    // Buttons marked alwaysEnabled are never disabled here. The signal lets other parts of the
    // window follow the new states.
    for (const Command& command : Commands())
        if (command.button && !command.button->alwaysEnabled)
            buttons_.at(command.id)->setEnabled(command.enabled(state));
    Q_EMIT commandStatesChanged();
}

void CQuilletVw::SetDefaultButton(QPushButton* target) {
    // Passing null leaves no button as the default.
    for (QPushButton* button : {add_, delete_, rename_, adjustRate_, adjustVolume_, play_, stop_, install_})
        button->setDefault(button == target);
}

void CQuilletVw::ApplyFocusRule() {
    ApplyFocusRuleFrom(window()->focusWidget());
}

void CQuilletVw::ApplyFocusRuleFrom(QWidget* focused) {
    // Qt moves or drops the focus by itself when a focused control or its window is disabled:
    // the caller remembers it first.
    const bool listHadFocus = focused && (focused == list_ || list_->isAncestorOf(focused));
    UpdateCommandStates();
    // An open name editor keeps the keyboard whatever the buttons do meanwhile.
    if (QWidget* editor = list_->NameEditor()) {
        if (!editor->hasFocus()) editor->setFocus();
        return;
    }
    const bool fromButton =
        focused == install_ || focused == delete_ || focused == rename_ || focused == play_ || focused == stop_;
    // Suppose a focused button has just become disabled, such as Delete after the last row went.
    // Focus moves to Install if Install is enabled and was not the disabled one; otherwise it goes
    // to Add.
    if (fromButton && !focused->isEnabled()) {
        QPushButton* target = install_->isEnabled() && focused != install_ ? install_ : add_;
        SetDefaultButton(target);
        target->setFocus();
    } else if (listHadFocus && model_->rowCount() == 0) {
        SetDefaultButton(add_);
        add_->setFocus();
    } else if (focused && isAncestorOf(focused) && focused->isEnabled() && !focused->hasFocus()) {
        focused->setFocus();
    }
}

void CQuilletVw::OnAdd() {
    const AddFileChoice choice =
        ChooseFilesToAdd(window(), ReadRememberedFolder(RememberedFolder::Add, QStandardPaths::MusicLocation));
    if (choice.tooMany) {
        CModalSeams::ShowMessage(window(), CModalSeams::Icon::None, LoadStr(TemplateText::kTooManyFilesCaption),
                                 LoadStr(TemplateText::kTooManyFiles));
    } else if (!choice.files.isEmpty()) {
        ClearPendingLists();
        for (const QString& file : choice.files) AppendPendingFile(file);
        RunAddFiles();
        WriteRememberedFolder(RememberedFolder::Add, QFileInfo(choice.files.back()).absolutePath());
    }
    // The focus rule runs even after a cancelled or refused choice.
    ApplyFocusRule();
}

void CQuilletVw::OnAddFolder() {
    const QString folder =
        CModalSeams::GetExistingDirectory(window(), LoadStr(TemplateText::kAddFolderCaption),
                                          ReadRememberedFolder(RememberedFolder::Add, QStandardPaths::MusicLocation));
    if (!folder.isEmpty()) {
        ClearPendingLists();
        // The folder itself is queued as the single pending entry.
        AppendPendingFile(QFileInfo(folder).absoluteFilePath());
        RunAddFiles();
        WriteRememberedFolder(RememberedFolder::Add, QFileInfo(folder).absoluteFilePath());
    }
    ApplyFocusRule();
}

void CQuilletVw::OnDelete() {
    std::vector<CAudioRow*> rows;
    // The edit keeps the row pointers, not indexes. Its redo, run by Push, takes the rows out.
    for (const int index : list_->SelectedIndexes()) rows.push_back(model_->Row(index));
    if (rows.empty()) return;
    Push(new CRowsInOut(*this, TemplateText::kEditDelete, std::move(rows), CRowsInOut::Redo::kTakeOut));
}

void CQuilletVw::OnCheck() {
    CheckRows(list_->SelectedIndexes(), true);
}

void CQuilletVw::OnUncheck() {
    CheckRows(list_->SelectedIndexes(), false);
}

void CQuilletVw::OnCheckAll() {
    std::vector<int> all(size_t(model_->rowCount()));
    // iota numbers every row, so 3 rows give {0, 1, 2}.
    std::iota(all.begin(), all.end(), 0);
    CheckRows(all, true);
}

void CQuilletVw::OnUncheckAll() {
    std::vector<int> all(size_t(model_->rowCount()));
    std::iota(all.begin(), all.end(), 0);
    CheckRows(all, false);
}

void CQuilletVw::CheckRows(const std::vector<int>& indexes, bool checked) {
    auto edit = std::make_unique<CCheckRows>(static_cast<CListEditTarget&>(*this), indexes, checked);
    // An edit that reports itself empty is never pushed; the unique_ptr deletes it, so it never
    // appears in the undo history.
    if (!edit->IsEmpty()) Push(edit.release());
}

void CQuilletVw::OnUndo() {
    // An open name editor takes Ctrl+Z itself; a menu click waits for the rename to end.
    if (!IsCommandEnabled(ids::kCmdUndo) || list_->IsRenaming()) return;
    // Focus is noted before the undo, because the undo can disable the focused button.
    QWidget* focused = window()->focusWidget();
    edits_->undo();
    ApplyFocusRuleFrom(focused);
}

void CQuilletVw::OnRedo() {
    if (!IsCommandEnabled(ids::kCmdRedo) || list_->IsRenaming()) return;
    QWidget* focused = window()->focusWidget();
    edits_->redo();
    ApplyFocusRuleFrom(focused);
}

QString CQuilletVw::UndoMenuText() const {
    // arg puts the name of the edit on top of the stack into the menu text.
    return edits_->canUndo() ? LoadStr(TemplateText::kMenuUndoWhat).arg(edits_->undoText())
                             : LoadStr(TemplateText::kMenuUndo);
}

QString CQuilletVw::RedoMenuText() const {
    return edits_->canRedo() ? LoadStr(TemplateText::kMenuRedoWhat).arg(edits_->redoText())
                             : LoadStr(TemplateText::kMenuRedo);
}

void CQuilletVw::Push(QUndoCommand* edit) {
    QWidget* focused = window()->focusWidget();
    // push runs the edit's redo immediately.
    edits_->push(edit);
    ApplyFocusRuleFrom(focused);
}

void CQuilletVw::ReleaseRow(const CAudioRow& row) {
    // A row is released when it is the tracked preview row or carries a playing mark.
    if (&row == playingRow_ || row.Playing()) StopPreview();
}

void CQuilletVw::SelectRows(const std::vector<int>& indexes) {
    QItemSelectionModel* selection = list_->selectionModel();
    if (indexes.empty()) {
        selection->clear();
        return;
    }
    // One range per run of adjacent rows, so that selecting a whole list is one step.
    QItemSelection rows;
    // Runs are found only in ascending order. For {2,3,4,7}, end moves from 1 to 3, which selects
    // rows 2 to 4. Then begin = 3 and end = 4, which selects row 7 alone.
    for (size_t begin = 0, end = 1; begin < indexes.size(); begin = end++) {
        while (end < indexes.size() && indexes[end] == indexes[end - 1] + 1) ++end;
        rows.select(model_->index(indexes[begin], 0),
                    model_->index(indexes[end - 1], CAudioListModel::kColumnCount - 1));
    }
    const QModelIndex current = model_->index(indexes.front(), CAudioListModel::kName);
    // NoUpdate moves the current index without changing the selection; ClearAndSelect then
    // replaces the selection.
    selection->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    selection->select(rows, QItemSelectionModel::ClearAndSelect);
    list_->scrollTo(current);
}

void CQuilletVw::OnRename() {
    const QModelIndex focused = list_->currentIndex();
    if (!focused.isValid()) return;
    // No button stays the default while the editor is open.
    SetDefaultButton(nullptr);
    list_->BeginRename(focused.row());
}

void CQuilletVw::OnNameEdited(int row, const QString& text) {
    // The name before editing is read before Rename changes the row.
    const std::string before = list_->NameBeforeEdit();
    CAudioRow* renamed = model_->Row(row);
    // Undo and Redo give the names as given, so that another code page chosen later still finds
    // the characters this one lacks.
    const std::string givenBefore = renamed && renamed->Item() ? renamed->Item()->GivenName() : before;
    // The edit is recorded only for kRenamed, and its redo on push applies the given name again.
    const ListRenameResult result = model_->Rename(row, text.toStdString(), before);
    if (result == ListRenameResult::kRenamed)
        Push(new CRenameRow(*this, *renamed, givenBefore, renamed->Item()->GivenName()));
    if (const QString missing = CHandheldLanguageTexts::MissingCharacters(text);
        result == ListRenameResult::kRenamed && !missing.isEmpty()) {
        // After the closing editor gives the message pane back: the stored name stays explained.
        QMetaObject::invokeMethod(
            list_, [list = list_, missing] { list->ShowStatusTip(missing); }, Qt::QueuedConnection);
    }
    // Every result except kTaken reselects the row at its possibly new index.
    if (result != ListRenameResult::kTaken) {
        // Wherever the new name puts the row, the selection goes with it.
        if (const int index = model_->IndexOf(renamed); index >= 0) SelectRows({index});
        return;
    }
    CModalSeams::ShowMessage(list_, CModalSeams::Icon::Error, LoadStr(kIdsWarning), NameTakenText(text));
    // After the error, the editor reopens from the event loop, once this handler has returned.
    QMetaObject::invokeMethod(this, &CQuilletVw::OnRename, Qt::QueuedConnection);
}

void CQuilletVw::OnPlay() {
    // Any running preview stops first. PlayRow does nothing when the current index gives no row.
    StopPreview();
    PlayRow(CurrentIndex());
    ApplyFocusRule();
}

void CQuilletVw::PlayRow(int index) {
    CAudioRow* row = model_->Row(index);
    if (!row) return;
    if (row->Class() == AudioClass::Smf) {
        // The player reports progress and end through receiver_, and those events come back to
        // event().
        player_->PlayMidi(row->Item(), row->PlayTime(), &receiver_);
    } else if (row->Class() == AudioClass::Wave) {
        player_->PlayWave(static_cast<CWaveItem*>(row->Item()), row->PlayTime(), &receiver_);
    }
    row->SetPlaying(1);
    playingRow_ = row;
}

void CQuilletVw::OnStop() {
    StopPreview();
    ApplyFocusRule();
}

void CQuilletVw::OnPlayToggle() {
    const int current = CurrentIndex();
    if (current < 0 || !player_->IsReady()) return;
    if (player_->IsPlaying()) {
        // With a preview running, a toggle on the playing row only stops it. A toggle on another
        // row stops that preview and plays the current one.
        const bool currentPlays = model_->Row(current)->Playing() != 0;
        StopPreview();
        if (currentPlays) {
            ApplyFocusRule();
            return;
        }
    }
    PlayRow(current);
    ApplyFocusRule();
}

template <typename Dialog>
void CQuilletVw::RunAdjustDialog(int command, TemplateText editName) {
    CAudioRow* row = CurrentRow();
    // The command's enabled rule is checked first; a row is needed past this point.
    if (!IsCommandEnabled(command) || !row->Item()) return;
    const int index = CurrentIndex();
    // The row's output is saved before the dialog can change it, so Undo can restore it.
    CRowOutput before(*row);
    Dialog dialog(*row, *player_, this);
    // On Cancel, no edit is recorded; only the focus rule runs.
    if (CModalSeams::RunDialog(dialog) == QDialog::Accepted) {
        RefreshRow(index);
        Push(new CAdjustRow(*this, editName, *row, std::move(before)));
    }
    ApplyFocusRule();
}

void CQuilletVw::OnAdjustRate() {
    RunAdjustDialog<CSampleRateDlg>(ids::kCmdAdjustRate, TemplateText::kEditAdjustRate);
}

void CQuilletVw::OnAdjustVolume() {
    RunAdjustDialog<CVolumeDlg>(ids::kCmdAdjustVolume, TemplateText::kEditAdjustVolume);
}

void CQuilletVw::OnInstall() {
    // The step is held for the whole write and released when the handler returns.
    const CIdleGate::Step writing;
    installCommands_.OnInstall();
}

void CQuilletVw::OnSaveToFolder() {
    const CIdleGate::Step writing;
    installCommands_.OnSaveToFolder();
}

void CQuilletVw::OnExport() {
    const CIdleGate::Step writing;
    installCommands_.OnExport();
}

void CQuilletVw::StopPreview() {
    // Each step checks first, so a call with no preview running changes nothing, and playingRow_
    // always ends null.
    if (player_->IsPlaying()) player_->Stop();
    if (playingRow_) playingRow_->SetPlaying(0);
    playingRow_ = nullptr;
}

void CQuilletVw::ShowPlayTime(uint32_t seconds) {
    timeLabel_->setText(SecondsText(seconds));
}

void CQuilletVw::OnPlayerEvent(const CPlayEvent& event) {
    // Each event updates the time label; only the end message stops the preview.
    ShowPlayTime(event.Param());
    if (event.Message() == kWmPlayEnd) {
        StopPreview();
        ApplyFocusRule();
    }
}

// The add-files flow.

void CQuilletVw::ClearPendingLists() {
    pendingFiles_.clear();
    // Clearing the failures too means a new batch reports only its own problems.
    failures_ = {};
}

void CQuilletVw::AppendPendingFile(const QString& path) {
    pendingFiles_.push_back(path);
}

void CQuilletVw::RunAddFiles() {
    // A batch that is already running ignores a second start.
    if (adding_) return;
    const CIdleGate::Step batch;
    adding_ = true;
    // While reading_ is set, AddRow collects each row it adds into addedRows_.
    reading_ = true;
    QWidget* focused = window()->focusWidget();
    addedRows_.clear();
    // Focus is noted before reading, because reading can disable controls.
    ReadPendingFiles(*this, pendingFiles_, failures_);
    reading_ = false;
    if (!addedRows_.empty())
        edits_->push(
            new CRowsInOut(*this, TemplateText::kEditAdd, std::exchange(addedRows_, {}), CRowsInOut::Redo::kPutIn));
    ApplyFocusRuleFrom(focused);
    // The warning comes after the edit, so the rows that did load are already listed and can be
    // undone.
    if (!failures_.IsEmpty()) {
        CAddWarningDlg warning(failures_.unsupported, failures_.duplicates, window(), failures_.unreadable,
                               failures_.refused, failures_.rateTooLow);
        CModalSeams::RunDialog(warning);
        failures_ = {};
    }
    // adding_ is cleared before the last focus rule, so commands held back while adding are
    // enabled again.
    adding_ = false;
    ApplyFocusRule();
}

bool CQuilletVw::AddRow(std::unique_ptr<CAudioRow>& row) {
    // The pointer is taken before Add, which may take ownership out of `row`.
    CAudioRow* const added = row.get();
    // A row the model refuses returns false and is not collected.
    if (model_->Add(row) != ListAddResult::kAdded) return false;
    if (reading_) addedRows_.push_back(added);
    return true;
}

void CQuilletVw::RemoveRows(const std::vector<int>& indexes) {
    if (indexes.empty()) return;
    QWidget* focused = window()->focusWidget();
    // The undo history is cleared, because the removed rows are deleted for good.
    edits_->clear();
    {
        // The loop lets waiting events through; work they would start waits for its end.
        const CIdleGate::Step deleting;
        CDisabledWindow disabled(window());
        CSuspendedRedraw redraw(list_);
        // Rows are removed from the highest index down, so the lower indexes still point at their
        // rows. Removing {1, 3} takes row 3 first, and row 1 is unchanged.
        for (auto index = indexes.rbegin(); index != indexes.rend(); ++index) {
            CAudioRow* row = model_->Row(*index);
            if (!row) continue;
            if (row->Playing()) StopPreview();
            model_->Remove(*index);
            // Letting events through keeps the window painting during long removals; the disabled
            // window and the gate hold off input and new work.
            QCoreApplication::processEvents();
        }
    }
    // The focus noted before the window was disabled is used, since disabling it can move focus.
    ApplyFocusRuleFrom(focused);
}

void CQuilletVw::RefreshRow(int index) {
    model_->RefreshRow(index);
}

uint64_t CQuilletVw::CheckedTotal() const {
    return model_->CheckedTotal();
}

int CQuilletVw::CurrentIndex() const {
    return list_->CurrentIndex();
}

CAudioRow* CQuilletVw::CurrentRow() const {
    return model_->Row(CurrentIndex());
}

void CQuilletVw::UpdateCheckedTotal() {
    Q_EMIT checkedTotalChanged(CheckedTotal());
    UpdateCommandStates();
}

void CQuilletVw::CloseAll() {
    StopPreview();
    // The undo history is cleared before the rows are deleted, so no kept edit outlives the rows
    // it refers to.
    edits_->clear();
    model_->Clear();
}

}  // namespace tonaro
