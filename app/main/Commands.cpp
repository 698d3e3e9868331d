/*
 * Holds one fixed table of the main window's commands. Each entry ties an id and action name to
 * its menu text, keys, status prompt, menu, context-menu place and toolbar button. It also names
 * the handler on the view or the frame, and a predicate of `CommandState` that decides when the
 * command is enabled. The predicates are plain functions, so the whole table can stay constant.
 * `Commands` hands out the table, and `FindCommand` looks up one entry by id.
 */
#include "app/main/Commands.h"

#include <algorithm>
#include <iterator>

#include "app/common/ResourceIds.h"
#include "app/main/MainFrame.h"
#include "app/main/QuilletVw.h"

namespace tonaro {

namespace {

using namespace ids;
using Key = QKeySequence::StandardKey;

// The enabling rules.
bool NotAdding(const CommandState& s) {
    // Add, Add Folder, Exit, both help items, About, and the Space, help and context-help keys all
    // go off while an add is running.
    return !s.adding;
}
bool HasSelection(const CommandState& s) {
    // Used by Delete, Check and Uncheck. It ignores `adding`, so these commands stay available
    // during an add.
    return s.hasSelection;
}
bool HasCurrent(const CommandState& s) {
    // Used by Rename; only the focused row matters, not the selection.
    return s.hasCurrent;
}
bool CurrentWaveIdle(const CommandState& s) {
    // Used by Adjust Rate: it needs a current row that is a wave, with nothing playing.
    return s.hasCurrent && s.currentIsWave && !s.playing;
}
bool CurrentIdle(const CommandState& s) {
    // Used by Adjust Volume; unlike Adjust Rate, it allows any kind of row.
    return s.hasCurrent && !s.playing;
}
bool CurrentPlayable(const CommandState& s) {
    // Used by Play. It does not test `playing`, so Play stays enabled while a sound plays, as long
    // as the player is ready.
    return s.hasCurrent && s.playerReady;
}
// Used by Stop, the only command enabled by playback itself.
bool Playing(const CommandState& s) {
    return s.playing;
}
bool SelectionIdle(const CommandState& s) {
    // Used by Export, which needs a selection and no add running.
    return s.hasSelection && !s.adding;
}
bool HasChecked(const CommandState& s) {
    // Used by Save To Folder and Install. It ignores `adding`, so both stay enabled during an add.
    return s.hasChecked;
}
bool HasRows(const CommandState& s) {
    // Used by Check All and Uncheck All; an empty list or a running add disables both.
    return s.hasRows && !s.adding;
}
bool CanUndo(const CommandState& s) {
    // An add in progress blocks Undo even when there is something to undo.
    return s.canUndo && !s.adding;
}
bool CanRedo(const CommandState& s) {
    // The same rule as `CanUndo`, applied to Redo.
    return s.canRedo && !s.adding;
}

// Rows in the order of the menus; on X11 the standard Delete key also binds Ctrl+D, so Delete
// keeps the designed key. Space plays, so the checks take Ctrl+K and its variants; Redo adds
// Ctrl+Y, which people coming from other desktops press, to the platform's keys.
const Command kCommands[] = {
    {.id = kCmdAdd,
     .actionName = "actionAdd",
     .text = TemplateText::kMenuAdd,
     .standardKey = Key::Open,
     .prompt = kIdsPromptAdd,
     .menu = TemplateText::kMenuFile,
     .button = CommandButton{"addButton", TemplateText::kButtonAdd, "", kHelpAdd, true},
     .onView = &CQuilletVw::OnAdd,
     .enabled = &NotAdding},
    {.id = kCmdAddFolder,
     .actionName = "actionAddFolder",
     .text = TemplateText::kMenuAddFolder,
     .key = "Ctrl+Shift+O",
     .prompt = kIdsPromptAddFolder,
     .menu = TemplateText::kMenuFile,
     .onView = &CQuilletVw::OnAddFolder,
     .enabled = &NotAdding},
    {.id = kCmdDelete,
     .actionName = "actionDelete",
     .text = TemplateText::kMenuDelete,
     .key = "Del",
     .prompt = kIdsPromptDelete,
     .menu = TemplateText::kMenuFile,
     .contextPlace = 4,
     .button = CommandButton{"deleteButton", TemplateText::kButtonDelete, "", kHelpDelete, false},
     .onView = &CQuilletVw::OnDelete,
     .enabled = &HasSelection},
    {.id = kCmdSaveToFolder,
     .actionName = "actionSaveToFolder",
     .text = TemplateText::kMenuSaveToFolder,
     .prompt = kIdsPromptSaveToFolder,
     .menu = TemplateText::kMenuFile,
     .separatorBefore = true,
     .onView = &CQuilletVw::OnSaveToFolder,
     .enabled = &HasChecked},
    {.id = kCmdExport,
     .actionName = "actionExport",
     .text = TemplateText::kMenuExport,
     .key = "Ctrl+E",
     .prompt = kIdsPromptExport,
     .menu = TemplateText::kMenuFile,
     .onView = &CQuilletVw::OnExport,
     .enabled = &SelectionIdle},
    {.id = kCmdExit,
     .actionName = "actionExit",
     .text = TemplateText::kMenuExit,
     .menu = TemplateText::kMenuFile,
     .separatorBefore = true,
     .onFrame = &CMainFrame::OnExit,
     .enabled = &NotAdding},
    {.id = kCmdUndo,
     .actionName = "actionUndo",
     .text = TemplateText::kMenuUndo,
     .standardKey = Key::Undo,
     .prompt = kIdsPromptUndo,
     .menu = TemplateText::kMenuEdit,
     .onView = &CQuilletVw::OnUndo,
     .enabled = &CanUndo},
    {.id = kCmdRedo,
     .actionName = "actionRedo",
     .text = TemplateText::kMenuRedo,
     .standardKey = Key::Redo,
     .key = "Ctrl+Shift+Z; Ctrl+Y",
     .prompt = kIdsPromptRedo,
     .menu = TemplateText::kMenuEdit,
     .onView = &CQuilletVw::OnRedo,
     .enabled = &CanRedo},
    {.id = kCmdRename,
     .actionName = "actionRename",
     .text = TemplateText::kMenuRename,
     .key = "Ctrl+R",
     .prompt = kIdsPromptRename,
     .menu = TemplateText::kMenuEdit,
     .separatorBefore = true,
     .contextPlace = 1,
     .button = CommandButton{"renameButton", TemplateText::kButtonRename, "", kHelpRename, false},
     .onView = &CQuilletVw::OnRename,
     .enabled = &HasCurrent},
    {.id = kCmdAdjustRate,
     .actionName = "actionAdjustRate",
     .text = TemplateText::kMenuAdjustRate,
     .prompt = kIdsPromptAdjustRate,
     .menu = TemplateText::kMenuEdit,
     .contextPlace = 2,
     .button = CommandButton{"adjustRateButton", TemplateText::kButtonAdjustRate, "", kHelpAdjustRate, false},
     .onView = &CQuilletVw::OnAdjustRate,
     .enabled = &CurrentWaveIdle},
    {.id = kCmdAdjustVolume,
     .actionName = "actionAdjustVolume",
     .text = TemplateText::kMenuAdjustVolume,
     .prompt = kIdsPromptAdjustVolume,
     .menu = TemplateText::kMenuEdit,
     .contextPlace = 3,
     .button = CommandButton{"adjustVolumeButton", TemplateText::kButtonAdjustVolume, "", kHelpAdjustVolume, false},
     .onView = &CQuilletVw::OnAdjustVolume,
     .enabled = &CurrentIdle},
    {.id = kCmdCheck,
     .actionName = "actionCheck",
     .text = TemplateText::kMenuCheck,
     .key = "Ctrl+K",
     .prompt = kIdsPromptCheck,
     .menu = TemplateText::kMenuEdit,
     .separatorBefore = true,
     .onView = &CQuilletVw::OnCheck,
     .enabled = &HasSelection},
    {.id = kCmdUncheck,
     .actionName = "actionUncheck",
     .text = TemplateText::kMenuUncheck,
     .key = "Ctrl+Shift+K",
     .prompt = kIdsPromptUncheck,
     .menu = TemplateText::kMenuEdit,
     .onView = &CQuilletVw::OnUncheck,
     .enabled = &HasSelection},
    {.id = kCmdCheckAll,
     .actionName = "actionCheckAll",
     .text = TemplateText::kMenuCheckAll,
     .key = "Ctrl+Alt+K",
     .prompt = kIdsPromptCheckAll,
     .menu = TemplateText::kMenuEdit,
     .onView = &CQuilletVw::OnCheckAll,
     .enabled = &HasRows},
    {.id = kCmdUncheckAll,
     .actionName = "actionUncheckAll",
     .text = TemplateText::kMenuUncheckAll,
     .key = "Ctrl+Alt+Shift+K",
     .prompt = kIdsPromptUncheckAll,
     .menu = TemplateText::kMenuEdit,
     .onView = &CQuilletVw::OnUncheckAll,
     .enabled = &HasRows},
    {.id = kCmdPlay,
     .actionName = "actionPlay",
     .text = TemplateText::kMenuPlay,
     .prompt = kIdsPromptPlay,
     .menu = TemplateText::kMenuExecute,
     .contextPlace = 5,
     .button = CommandButton{"playButton", std::nullopt, ":/icons/play.svg", kHelpPlay, false},
     .onView = &CQuilletVw::OnPlay,
     .enabled = &CurrentPlayable},
    {.id = kCmdStop,
     .actionName = "actionStop",
     .text = TemplateText::kMenuStop,
     .prompt = kIdsPromptStop,
     .menu = TemplateText::kMenuExecute,
     .button = CommandButton{"stopButton", std::nullopt, ":/icons/stop.svg", kHelpStop, false},
     .onView = &CQuilletVw::OnStop,
     .enabled = &Playing},
    {.id = kCmdInstall,
     .actionName = "actionInstall",
     .text = TemplateText::kMenuInstall,
     .key = "Ctrl+I",
     .prompt = kIdsPromptInstall,
     .menu = TemplateText::kMenuExecute,
     .separatorBefore = true,
     .button = CommandButton{"installButton", TemplateText::kButtonInstall, "", kHelpInstall, false},
     .onView = &CQuilletVw::OnInstall,
     .enabled = &HasChecked},
    {.id = kCmdHelpContents,
     .actionName = "actionHelpContents",
     .text = TemplateText::kMenuHelpContents,
     .menu = TemplateText::kMenuHelp,
     .onFrame = &CMainFrame::OnHelpContents,
     .enabled = &NotAdding},
    {.id = kCmdAbout,
     .actionName = "actionAbout",
     .text = TemplateText::kMenuAbout,
     .menu = TemplateText::kMenuHelp,
     .separatorBefore = true,
     .onFrame = &CMainFrame::OnAbout,
     .enabled = &NotAdding},
    // Keys without a menu item.
    {.id = kCmdPlayToggle,
     .actionName = "actionPlayToggle",
     .text = TemplateText::kMenuPlay,
     .key = "Space",
     .onView = &CQuilletVw::OnPlayToggle,
     .enabled = &NotAdding},
    {.id = kCmdHelp,
     .actionName = "actionHelp",
     .text = TemplateText::kMenuHelpContents,
     .standardKey = Key::HelpContents,
     .onFrame = &CMainFrame::OnHelp,
     .enabled = &NotAdding},
    {.id = kCmdContextHelp,
     .actionName = "actionContextHelp",
     .text = TemplateText::kMenuHelpContents,
     .standardKey = Key::WhatsThis,
     .onFrame = &CMainFrame::OnContextHelp,
     .enabled = &NotAdding},
};

}  // namespace

std::span<const Command> Commands() {
    // The span covers the static array, so it stays valid for the whole run and keeps the table's
    // menu order.
    return kCommands;
}

const Command* FindCommand(int id) {
    // A linear search through the table; the first entry with the id wins.
    const auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                    [id](const Command& command) { return command.id == id; });
    // Null when no entry has the id; otherwise a pointer into the static table.
    return found == std::end(kCommands) ? nullptr : &*found;
}

}  // namespace tonaro
