/*
 * Drives the audio list through AppFixture as a user would: renaming by each route, where Space
 * and Delete go while renaming, sorting by each heading, check boxes and the install total,
 * playing and its end, deleting while playing, the keyboard context menu, and closing mid-warning.
 * Message boxes and file dialogs go through CModalSeams, which records what was shown and hands
 * out queued answers and file names, so tests can check what the user would have seen. The fixture
 * adds Rename, which opens the name editor on a row, Commit, which types over it and presses
 * Return, and Button, which finds a push button by object name.
 */
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <functional>
#include <tuple>

#include "AppFixture.h"
#include "app/common/ResourceIds.h"
#include "audio/WaveItem.h"
#include "palm/WaveAdjustment.h"
#include "preview/PreviewPlayer.h"

namespace tonaro::test {
namespace {

class ListTest : public AppFixture {
protected:
    // Returns null when the command opens no editor or the editor is not a QLineEdit.
    QLineEdit* Rename(int row) {
        Select(row);
        Frame().Action(ids::kCmdRename)->trigger();
        return qobject_cast<QLineEdit*>(List().NameEditor());
    }
    // Types `text` over the name and presses Return, then lets the list and the view take it.
    void Commit(QLineEdit* editor, const QString& text) {
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        Settle();
    }
    QPushButton* Button(const char* name) { return Child<QPushButton>(name); }
};

TEST_F(ListTest, RenamingCutsToThirtyOneBytesRestoresAnEmptyNameAndRefusesATakenOne) {
    StartActive({Song("First.mid"), Song("Second.mid")});
    QLineEdit* editor = Rename(0);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "First");
    // Thirty-five r's are cut to the first 31.
    Commit(editor, QString(35, 'r'));
    EXPECT_EQ(Model().Row(0)->GetName(), std::string(31, 'r'));

    // An empty name is not taken; the row keeps its previous 31 r's.
    Commit(Rename(0), "");
    EXPECT_EQ(Model().Row(0)->GetName(), std::string(31, 'r'));

    // A name already used by another row is refused with exactly one error message, and the row's
    // name is unchanged.
    Commit(Rename(0), "Second");
    ASSERT_EQ(CModalSeams::MessagesShown().size(), 1u);
    EXPECT_EQ(CModalSeams::MessagesShown()[0].caption, "Warning");
    EXPECT_EQ(CModalSeams::MessagesShown()[0].text,
              "Audio data with the same name already exists in the list.\n\nAnother entry is already named "
              "\u201cSecond\u201d.");
    EXPECT_EQ(CModalSeams::MessagesShown()[0].icon, CModalSeams::Icon::Error);
    EXPECT_EQ(Model().Row(0)->GetName(), std::string(31, 'r'));
    // Editing starts again on the same row.
    ASSERT_TRUE(WaitUntil([&] { return List().IsRenaming(); }));
    EXPECT_EQ(List().currentIndex().row(), 0);
    QTest::keyClick(List().NameEditor(), Qt::Key_Escape);
    EXPECT_FALSE(List().IsRenaming());
    EXPECT_EQ(Model().Row(0)->GetName(), std::string(31, 'r'));
}

// Every way of starting a rename hands the keyboard to the name at once, with the name selected:
// what is typed next replaces it, Return commits it and never presses the default button Add.
TEST_F(ListTest, ARenameStartedByAnyRouteTakesTheTypingAtOnce) {
    // Each route is a lambda that the loop runs twice: once to commit a new name and once to
    // cancel with Escape.
    const struct {
        const char* route;
        std::function<void()> start;
    } kRoutes[] = {
        {"Ctrl+R", [this] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::ControlModifier); }},
        {"Rename button with the focus",
         [this] {
             QPushButton* rename = Button("renameButton");
             rename->setFocus();
             QTest::keyClick(rename, Qt::Key_Return);
         }},
        {"Rename button clicked while Add has the focus",
         [this] {
             Button("addButton")->setFocus();
             QTest::mouseClick(Button("renameButton"), Qt::LeftButton);
         }},
        {"context menu",
         [this] {
             // The menu pops up at the same point the keyboard context menu uses. Rename is made
             // active and Return chooses it.
             QMenu* menu = Frame().ContextMenu();
             menu->popup(View().mapToGlobal(QPoint(5, 5)));
             ASSERT_TRUE(WaitUntil([&] { return menu->isVisible(); }));
             menu->setActiveAction(Frame().Action(ids::kCmdRename));
             QTest::keyClick(menu, Qt::Key_Return);
         }},
        {"click on the selected name",
         [this] {
             // The click lands 20 px right of the name cell's centre, on a row that is already
             // selected.
             const QPoint name = List().visualRect(Model().index(0, 0)).center() + QPoint(20, 0);
             QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, name);
         }},
    };
    StartActive({Song("Song.mid")});
    const QString spare = Song("Spare.mid");
    for (const auto& route : kRoutes) {
        SCOPED_TRACE(route.route);
        // Home puts the keyboard on row 0 with the list focused, so every route starts from the
        // same state.
        Select(0);
        QTest::keyClick(&List(), Qt::Key_Home);
        // Were Return to reach Add, its file dialog would add this file.
        CModalSeams::QueueOpenFileNames({spare});
        route.start();
        ASSERT_TRUE(
            WaitUntil([&] { return List().IsRenaming() && QApplication::focusWidget() == List().NameEditor(); }));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr) << QApplication::focusWidget();
        EXPECT_EQ(editor, List().NameEditor());
        EXPECT_EQ(editor->selectedText(), QString::fromStdString(Model().Row(0)->GetName()));
        // Each route renames to a different name: its label without spaces, cut to 20 characters.
        // For example, "Rename button with the focus" becomes "Renamebuttonwiththef".
        const QString name = QString::fromLatin1(route.route).remove(' ').left(20);
        QTest::keyClicks(QApplication::focusWidget(), name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        Settle();
        EXPECT_EQ(Names(), std::vector<std::string>{name.toStdString()});
        EXPECT_FALSE(List().IsRenaming());
        EXPECT_EQ(View().CurrentIndex(), 0);
        // An empty last folder shows no file dialog was opened, so Return did not reach Add.
        EXPECT_EQ(CModalSeams::LastDialogFolder(), QString());
        // Escape cancels: the name stays.
        route.start();
        ASSERT_TRUE(
            WaitUntil([&] { return List().IsRenaming() && QApplication::focusWidget() == List().NameEditor(); }));
        QTest::keyClicks(QApplication::focusWidget(), "Gone");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        Settle();
        EXPECT_FALSE(List().IsRenaming());
        EXPECT_EQ(Names(), std::vector<std::string>{name.toStdString()});
        // Clears the queued file name and recorded dialogs before the next route.
        CModalSeams::Reset();
    }
}

TEST_F(ListTest, SpaceAndDeleteGoToTheNameWhileRenamingAndToTheCommandsOtherwise) {
    StartActive({Song("Tune.mid", 8), Song("Other.mid")});
    QLineEdit* editor = Rename(0);
    ASSERT_NE(editor, nullptr);
    // With the cursor after "Tu", Space inserts a space to give "Tu ne", and Delete then removes
    // the "n", leaving "Tu e".
    editor->setCursorPosition(2);
    QTest::keyClick(editor, Qt::Key_Space);
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_EQ(editor->text(), "Tu e");
    // The keys went to the editor: nothing played and no row was deleted.
    EXPECT_FALSE(View().Player().IsPlaying());
    EXPECT_EQ(Model().rowCount(), 2);
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
    EXPECT_EQ(Model().Row(0)->GetName(), "Tu e");

    Select(0);
    // Outside the editor Space plays the current row. On another row it switches the preview
    // there, and pressed again on the playing row it stops.
    QTest::keyClick(&List(), Qt::Key_Space);
    EXPECT_TRUE(View().Player().IsPlaying());
    EXPECT_EQ(View().PlayingRow(), Model().Row(0));
    Select(1);
    QTest::keyClick(&List(), Qt::Key_Space);
    EXPECT_EQ(View().PlayingRow(), Model().Row(1));
    QTest::keyClick(&List(), Qt::Key_Space);
    EXPECT_FALSE(View().Player().IsPlaying());
    EXPECT_EQ(View().PlayingRow(), nullptr);
    // Delete removes the current row 1, "Other", leaving only the renamed row.
    QTest::keyClick(&List(), Qt::Key_Delete);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Tu e"}));
}

TEST_F(ListTest, EachHeadingSortsAscendingThenDescendingByItsOwnComparison) {
    StartActive({Song("b.mid", 2), Song("A.mid", 6), File("c.wav", SquareWave(22050, 1, 22050)),
                 File("D.wav", SquareWave(44100, 2, 22050))});
    // D: loaded at 44100 Hz but put out at 8000 Hz and -3 dB; the rate column sorts by the file.
    ASSERT_EQ(AdjustWaveRow(*Model().Row(3), 8000, -3), kResultOk);
    Model().RefreshRow(3);

    using Key = std::tuple<int, int64_t, QString>;
    // Builds a key whose tuple order is the order a column should sort in. For rate and volume,
    // WAVE rows (0) come before songs (1). Names compare in lower case, and item is dereferenced
    // only for WAVE rows.
    auto keyOf = [](int column, const CAudioRow& row) -> Key {
        const int wave = row.Class() == AudioClass::Wave ? 0 : 1;
        const auto* item = dynamic_cast<const CWaveItem*>(row.Item());
        switch (column) {
            case CAudioListModel::kName:
                return {0, 0, QString::fromStdString(row.GetName()).toLower()};
            case CAudioListModel::kClass:
                return {int(row.Class()), 0, {}};
            case CAudioListModel::kRate:
                return {wave, wave == 0 ? int64_t(item->GetFileRate()) : 0, {}};
            case CAudioListModel::kPlayTime:
                return {0, row.PlayTime(), {}};
            case CAudioListModel::kSize:
                return {0, row.ConvertedSize(), {}};
            default:
                return {wave, row.GetVolume(), {}};
        }
    };
    QHeaderView* header = List().horizontalHeader();
    // Two clicks per heading, since a newly clicked heading sorts ascending and a second click
    // sorts descending.
    for (int column = 0; column < CAudioListModel::kColumnCount; ++column) {
        for (const bool ascending : {true, false}) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column) + 4, header->height() / 2));
            std::vector<Key> keys;
            for (int row = 0; row < Model().rowCount(); ++row) keys.push_back(keyOf(column, *Model().Row(row)));
            if (ascending)
                EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end())) << "column " << column;
            else
                EXPECT_TRUE(std::is_sorted(keys.rbegin(), keys.rend())) << "column " << column;
        }
    }
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(CAudioListModel::kName) + 4, header->height() / 2));
    // The name sort ignores case: A, b, c, D.
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "b", "c", "D"}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(CAudioListModel::kRate) + 4, header->height() / 2));
    // By rate, c at 22050 Hz comes before D at 44100 Hz, then the songs follow. The expectation
    // relies on the songs, which tie, keeping the A, b order of the name sort before.
    EXPECT_EQ(Names(), (std::vector<std::string>{"c", "D", "A", "b"}));
}

TEST_F(ListTest, UncheckingEveryRowDisablesInstallAndShowsZeroBytes) {
    StartActive({Song("One.mid"), Song("Two.mid")});
    EXPECT_TRUE(Button("installButton")->isEnabled());
    // Clicking each row's check box unchecks it, since both start checked.
    for (int row = 0; row < 2; ++row) QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, CheckBoxCenter(row));
    EXPECT_FALSE(Model().IsChecked(0) || Model().IsChecked(1));
    EXPECT_FALSE(Button("installButton")->isEnabled());
    EXPECT_FALSE(Frame().Action(ids::kCmdInstall)->isEnabled());
    // With nothing checked, Install is disabled both as a button and as a command, and the total
    // is zero.
    EXPECT_EQ(Frame().TotalPane()->text(), " 0 byte");
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, CheckBoxCenter(1));
    // Checking row 1 alone makes the total that row's converted size.
    EXPECT_EQ(Frame().TotalPane()->text(), QString(" %1 byte").arg(Model().Row(1)->ConvertedSize()));
    EXPECT_TRUE(Button("installButton")->isEnabled());
}

TEST_F(ListTest, PlayReachesTheDeviceAndTheEndOfTheSongStopsIt) {
    StartActive({Song("Short.mid", 3)});
    Select(0);
    Button("playButton")->click();
    EXPECT_TRUE(View().Player().IsPlaying());
    EXPECT_TRUE(Button("stopButton")->isEnabled());
    // Volume can't be adjusted while a preview plays.
    EXPECT_FALSE(Button("adjustVolumeButton")->isEnabled());
    // Stop holds the focus when the song ends, so the test sees where the focus moves once Stop is
    // disabled.
    Button("stopButton")->setFocus();
    // The song ends by itself, so up to 15 s are allowed.
    ASSERT_TRUE(WaitUntil([&] { return !View().Player().IsPlaying(); }, 15000));
    EXPECT_EQ(Child<QLabel>("timeLabel")->text(), "00:01");
    EXPECT_EQ(View().PlayingRow(), nullptr);
    EXPECT_EQ(Model().Row(0)->Playing(), 0);
    // The focus leaves the disabled Stop for Install, which becomes the default button.
    EXPECT_FALSE(Button("stopButton")->isEnabled());
    EXPECT_TRUE(Button("installButton")->hasFocus());
    EXPECT_TRUE(Button("installButton")->isDefault());
}

TEST_F(ListTest, DeletingThePlayingRowStopsThePreviewFirst) {
    StartActive({Song("Long.mid", 16), Song("Other.mid")});
    Select(0);
    Frame().Action(ids::kCmdPlay)->trigger();
    ASSERT_TRUE(View().Player().IsPlaying());
    // Delete has the focus, so the test can check where the focus goes once the row is gone.
    Button("deleteButton")->setFocus();
    Frame().Action(ids::kCmdDelete)->trigger();
    EXPECT_FALSE(View().Player().IsPlaying());
    EXPECT_EQ(View().PlayingRow(), nullptr);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Other"}));
    EXPECT_TRUE(Frame().isEnabled());
    // The selection moves on to the next row, so Delete keeps the focus.
    EXPECT_EQ(View().CurrentIndex(), 0);
    EXPECT_TRUE(Button("deleteButton")->hasFocus());
    Select(0);
    // With the list focused, deleting the last row sends the focus to Add, which becomes the
    // default button.
    List().setFocus();
    Frame().Action(ids::kCmdDelete)->trigger();
    EXPECT_EQ(Model().rowCount(), 0);
    EXPECT_TRUE(Button("addButton")->hasFocus());
    EXPECT_TRUE(Button("addButton")->isDefault());
}

TEST_F(ListTest, TheKeyboardAloneSelectsTheOnlyRow) {
    StartActive({Song("Only.mid")});
    List().setFocus();
    // Play stays disabled until a row is current, and Home alone makes row 0 current.
    ASSERT_FALSE(Frame().Action(ids::kCmdPlay)->isEnabled());
    QTest::keyClick(&List(), Qt::Key_Home);
    EXPECT_EQ(View().CurrentIndex(), 0);
    EXPECT_TRUE(Frame().Action(ids::kCmdPlay)->isEnabled());
    EXPECT_TRUE(Frame().Action(ids::kCmdRename)->isEnabled());
}

TEST_F(ListTest, DoubleClickPlaysUnlessOnTheCheckBox) {
    StartActive({Song("Long.mid", 16)});
    Select(0);
    // A double click on the check box only toggles it and does not start playing.
    QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, CheckBoxCenter(0));
    EXPECT_FALSE(View().Player().IsPlaying());
    QTest::mouseDClick(List().viewport(), Qt::LeftButton, {},
                       List().visualRect(Model().index(0, CAudioListModel::kClass)).center());
    EXPECT_TRUE(View().Player().IsPlaying());
}

TEST_F(ListTest, TheContextMenuOpensFromTheKeyboardBesideTheListWithTheCommandsEnabledAsTheButtons) {
    StartActive({File("s.wav", SquareWave(11025, 1, 11025))});
    Select(0);
    // A keyboard context menu carries no mouse position, and it opens at point (5, 5) of the view.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(-1, -1), QPoint(-1, -1));
    QCoreApplication::sendEvent(&Frame(), &event);
    QMenu* menu = Frame().ContextMenu();
    ASSERT_TRUE(WaitUntil([&] { return menu->isVisible(); }));
    EXPECT_EQ(menu->pos(), View().mapToGlobal(QPoint(5, 5)));
    QStringList texts;
    for (QAction* action : menu->actions()) texts << action->text().remove('&');
    // The menu holds these five commands in this order, with the mnemonic ampersands removed for
    // the comparison.
    EXPECT_EQ(texts, (QStringList{"Rename", "Adjust Sampling Rate...", "Adjust Volume...", "Delete", "Play"}));
    for (QAction* action : menu->actions()) EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
    menu->hide();
}

TEST_F(ListTest, ClosingWithRowsAPlayingPreviewAndOpenWarningsFreesEverything) {
    StartActive({Song("Long.mid", 16), Song("Other.mid")});
    Select(0);
    Frame().Action(ids::kCmdPlay)->trigger();
    ASSERT_TRUE(View().Player().IsPlaying());
    bool closed = false;
    // The queued answer closes the main window from inside the warning dialog raised by the
    // unreadable file, while a preview is still playing.
    CModalSeams::QueueDialogAnswer([&](QDialog&) {
        closed = Frame().close();
        return int(QDialog::Accepted);
    });
    // A MIDI file holding the single byte 'x' cannot be read, which raises the warning answered
    // above.
    Frame().AddFiles({File("bad.mid", {'x'})});
    // The close succeeded, stopped the preview and emptied the list before the app itself is
    // destroyed.
    EXPECT_TRUE(closed);
    EXPECT_FALSE(View().Player().IsPlaying());
    EXPECT_EQ(Model().rowCount(), 0);
    app_.reset();
}

}  // namespace
}  // namespace tonaro::test
