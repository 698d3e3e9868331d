#pragma once

#include <QKeySequence>
#include <cstdint>
#include <optional>
#include <span>

#include "app/common/StringTable.h"

namespace tonaro {

class CMainFrame;
class CQuilletVw;

// What the enabling rules of the commands look at, taken from the view at one moment.
struct CommandState {
    bool hasSelection = false;
    bool hasCurrent = false;  // a row is focused and selected
    bool currentIsWave = false;
    bool playing = false;
    bool playerReady = false;
    bool hasChecked = false;  // the list is not empty and the checked total is not 0
    bool adding = false;      // an add-files batch runs until its warnings are closed
    bool hasRows = false;
    bool canUndo = false;
    bool canRedo = false;
};

// A command's button on the main form.
struct CommandButton {
    const char* name;                  // object name
    std::optional<TemplateText> text;  // none for an icon button
    const char* icon;                  // resource path, or empty
    uint32_t helpId;
    bool alwaysEnabled;  // Add stays available on the form whatever its command's state
};

// One command of the menus, the keys and the form's buttons: everything about it in one row.
struct Command {
    int id;                  // ids::kCmd*
    const char* actionName;  // object name of its action
    TemplateText text;       // menu text; also the action's text where no menu shows it
    // The platform's standard key where its binding on Linux is exactly the designed key, else the
    // designed key; none when both are unset. Keys ("Ctrl+Y; Ctrl+Shift+Z") beside a standard key
    // come first, the menu showing the first, and the platform's keys are bound as well.
    QKeySequence::StandardKey standardKey = QKeySequence::UnknownKey;
    const char* key = "";
    int prompt = 0;                         // status-bar prompt, 0 for none
    std::optional<TemplateText> menu = {};  // the main menu that shows it; menus and items go in row order
    bool separatorBefore = false;           // within its menu
    int contextPlace = 0;                   // 1, 2, ... in the context menu; 0 for none
    std::optional<CommandButton> button = {};
    // The handler: the view's for the list's commands, the window's for its own; the other is null.
    void (CQuilletVw::*onView)() = nullptr;
    void (CMainFrame::*onFrame)() = nullptr;
    bool (*enabled)(const CommandState& state) = nullptr;
};

std::span<const Command> Commands();
// The row of a command id; null for an id without one.
const Command* FindCommand(int id);

}  // namespace tonaro
