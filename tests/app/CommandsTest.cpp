/*
 * Checks the main window's commands against a fixed design: menu titles, items and keys, the
 * context menu, and keys that belong to the window. It also checks each command's status-bar
 * prompt, and which actions and buttons are enabled with no current row, a song or a wave. Items
 * flattens a menu into comparable strings. Actions are read through Frame().Action and buttons by
 * object name.
 */
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "AppFixture.h"
#include "app/common/ResourceIds.h"

namespace tonaro::test {
namespace {

using CommandsTest = AppFixture;

// "text [key]" per item, "-" for a separator.
QStringList Items(const QList<QAction*>& actions) {
    QStringList items;
    for (const QAction* action : actions) {
        if (action->isSeparator()) {
            items << QStringLiteral("-");
            continue;
        }
        QString item = action->text();
        // shortcut() gives only an action's first key, so extra keys such as Redo's Ctrl+Y never
        // show here and are checked through shortcuts() instead.
        if (!action->shortcut().isEmpty()) item += " [" + action->shortcut().toString() + "]";
        items << item;
    }
    return items;
}

TEST_F(CommandsTest, MenusKeysAndPromptsAreTheDesignedOnes) {
    Start();
    const struct {
        const char* title;
        QStringList items;
    } kMenus[] = {
        {"&File",
         {"&Add... [Ctrl+O]", "Add &Folder... [Ctrl+Shift+O]", "&Delete [Del]", "-", "&Save Databases to Folder...",
          "&Export... [Ctrl+E]", "-", "E&xit"}},
        {"&Edit",
         {"&Undo [Ctrl+Z]", "R&edo [Ctrl+Shift+Z]", "-", "&Rename [Ctrl+R]", "Adjust &Sampling Rate...",
          "Adjust &Volume...", "-", "&Check [Ctrl+K]", "U&ncheck [Ctrl+Shift+K]", "Check &All [Ctrl+Alt+K]",
          "Uncheck Al&l [Ctrl+Alt+Shift+K]", "-", "&Handheld Language"}},
        {"E&xecute", {"&Play", "&Stop", "-", "&Install on next HotSync... [Ctrl+I]"}},
        {"&Help", {"&Help...", "-", "&About Tonaro 2..."}},
    };
    const QList<QAction*> menus = Frame().menuBar()->actions();
    // Asserting the count first keeps the indexing below inside both lists.
    ASSERT_EQ(menus.size(), qsizetype(std::size(kMenus)));
    for (size_t i = 0; i < std::size(kMenus); ++i) {
        EXPECT_EQ(menus[i]->text(), kMenus[i].title);
        // Joining each list into one string makes a failure print the whole menu at once.
        EXPECT_EQ(Items(menus[i]->menu()->actions()).join('|').toStdString(), kMenus[i].items.join('|').toStdString())
            << kMenus[i].title;
    }
    // Compared in order, so an item moved within the context menu fails here.
    EXPECT_EQ(Items(Frame().ContextMenu()->actions()), (QStringList{"&Rename [Ctrl+R]", "Adjust &Sampling Rate...",
                                                                    "Adjust &Volume...", "&Delete [Del]", "&Play"}));
    // Redo takes Ctrl+Y too, whatever the platform's own keys.
    EXPECT_TRUE(Frame().Action(ids::kCmdRedo)->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Y"))));
    // Keys without a menu item belong to the window itself.
    QStringList windowKeys;
    // Sorted before comparing, so the order in which the window's actions were added does not
    // matter.
    for (const QAction* action : Frame().actions()) windowKeys << action->shortcut().toString();
    windowKeys.sort();
    EXPECT_EQ(windowKeys, (QStringList{"F1", "Shift+F1", "Space"}));

    // A null button marks a command checked only through its action's prompt.
    const struct {
        int command;
        const char* button;
        const char* prompt;
    } kPrompts[] = {
        {ids::kCmdAdd, "addButton", "Add files"},
        {ids::kCmdDelete, "deleteButton", "Delete the selected file"},
        {ids::kCmdRename, "renameButton", "Rename the selected file"},
        {ids::kCmdAdjustRate, "adjustRateButton", "Adjust Sampling Rate"},
        {ids::kCmdAdjustVolume, "adjustVolumeButton", "Adjust volume"},
        {ids::kCmdPlay, "playButton", "Play the selected file"},
        {ids::kCmdStop, "stopButton", "Stop playing"},
        {ids::kCmdInstall, "installButton", "Install during the next HotSync operation"},
        {ids::kCmdSaveToFolder, nullptr, "Save the checked files as databases in a folder"},
        {ids::kCmdAddFolder, nullptr, "Add the MIDI and sound files in a folder and below it"},
        {ids::kCmdExport, nullptr, "Write the selected entries as MIDI and WAVE files in a folder"},
        {ids::kCmdCheck, nullptr, "Check the selected files"},
        {ids::kCmdUncheckAll, nullptr, "Uncheck every file in the list"},
        {ids::kCmdUndo, nullptr, "Undo the last change to the list"},
    };
    for (const auto& p : kPrompts) {
        EXPECT_EQ(Frame().Action(p.command)->statusTip(), p.prompt);
        if (p.button) {
            EXPECT_EQ(Child<QPushButton>(p.button)->statusTip(), p.prompt);
        }
    }
}

// Each command's action and button follow one rule; Add's button stays available throughout.
TEST_F(CommandsTest, ActionsAndButtonsFollowTheSameRules) {
    // The song is row 0 and the wave is row 1, which the current values below rely on.
    Start({Song("Tune.mid"), File("Tone.wav", SquareWave(11025, 1, 4000))});
    const struct {
        int command;
        const char* button;
        bool none, midi, wave;  // enabled with no current row, the song current, the wave current
    } kRules[] = {
        {ids::kCmdAdd, "addButton", true, true, true},
        {ids::kCmdDelete, "deleteButton", false, true, true},
        {ids::kCmdRename, "renameButton", false, true, true},
        {ids::kCmdAdjustRate, "adjustRateButton", false, false, true},
        {ids::kCmdAdjustVolume, "adjustVolumeButton", false, true, true},
        {ids::kCmdPlay, "playButton", false, true, true},
        {ids::kCmdStop, "stopButton", false, false, false},
        {ids::kCmdInstall, "installButton", true, true, true},
        {ids::kCmdSaveToFolder, nullptr, true, true, true},
        {ids::kCmdExport, nullptr, false, true, true},
    };
    // With -1 the selection is cleared so no row is current; 0 and 1 select the song and the wave.
    for (int current : {-1, 0, 1}) {
        SCOPED_TRACE(current);
        if (current < 0)
            List().clearSelection();
        else
            Select(current);
        for (const auto& rule : kRules) {
            // For example, Adjust Sampling Rate expects false with the song current and true with
            // the wave, while Stop expects false in all three cases.
            const bool expected = current < 0 ? rule.none : current == 0 ? rule.midi : rule.wave;
            EXPECT_EQ(Frame().Action(rule.command)->isEnabled(), expected) << rule.command;
            if (rule.button) {
                // A button must match its action in every case.
                EXPECT_EQ(Child<QPushButton>(rule.button)->isEnabled(), expected) << rule.button;
            }
        }
    }
    // Once no row is checked, Install and saving to a folder turn off even though the wave is
    // still current.
    Model().SetChecked(0, false);
    Model().SetChecked(1, false);
    EXPECT_FALSE(Frame().Action(ids::kCmdInstall)->isEnabled());
    EXPECT_FALSE(Child<QPushButton>("installButton")->isEnabled());
    EXPECT_FALSE(Frame().Action(ids::kCmdSaveToFolder)->isEnabled());
}

}  // namespace
}  // namespace tonaro::test
