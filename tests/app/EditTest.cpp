// The Edit menu: checks by keyboard, Undo and Redo of every change to the list, and where the
// selection goes after a change.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QStyle>
#include <functional>

#include "AppFixture.h"
#include "app/common/CellTexts.h"
#include "app/common/ResourceIds.h"
#include "audio/File.h"
#include "audio/SmfItem.h"
#include "preview/PreviewPlayer.h"

namespace tonaro::test {
namespace {

// Everything the list shows and installs of a row.
struct RowState {
    QStringList cells;
    bool checked;
    std::vector<uint8_t> payload;
    bool operator==(const RowState&) const = default;
};

void PrintTo(const RowState& state, std::ostream* out) {
    *out << state.cells.join('|').toStdString() << (state.checked ? " [x]" : " [ ]");
}

class EditTest : public AppFixture {
protected:
    void StartInList(const QStringList& files) {
        StartActive(files);
        List().setFocus();
    }
    // After a modal window the keys go to the main window again.
    void Reactivate() {
        Settle();
        Activate();
        List().setFocus();
    }
    std::vector<RowState> ListState() const {
        std::vector<RowState> rows;
        for (int row = 0; row < Model().rowCount(); ++row) {
            RowState state{{}, Model().IsChecked(row), {}};
            for (int column = 0; column < CAudioListModel::kColumnCount; ++column)
                state.cells << Model().index(row, column).data().toString();
            CMemoryFile file;
            EXPECT_EQ(Model().Row(row)->Item()->WritePayload(file), kResultOk);
            state.payload = file.Bytes();
            rows.push_back(std::move(state));
        }
        return rows;
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : &Frame(), key, modifiers);
        Settle();
    }
    void SelectRows(const std::vector<int>& rows) {
        List().clearSelection();
        for (const int row : rows)
            List().selectionModel()->setCurrentIndex(Model().index(row, 0),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    std::vector<int> Selected() const { return List().SelectedIndexes(); }
    int Focused() const { return List().currentIndex().row(); }
    QString Total(const std::vector<int>& rows) const {
        uint32_t total = 0;
        for (const int row : rows) total += Model().Row(row)->ConvertedSize();
        return SizeText(total);
    }
    void Rename(int row, const QString& name) {
        Select(row);
        Key(Qt::Key_R);
        auto* editor = qobject_cast<QLineEdit*>(List().NameEditor());
        ASSERT_NE(editor, nullptr);
        editor->setText(name);
        QTest::keyClick(editor, Qt::Key_Return);
        Settle();
    }
    void Adjust(int command, int row, CModalSeams::DialogAnswer answer) {
        Select(row);
        CModalSeams::QueueDialogAnswer(std::move(answer));
        Frame().Action(command)->trigger();
        Reactivate();
    }
};

// Each key acts on the selected rows, or on every row, and the status bar's total follows; Space
// is left to play.
TEST_F(EditTest, TheCheckKeysActOnTheSelectionOrEveryRowAndTheTotalFollows) {
    StartInList({Song("A.mid", 1), Song("B.mid", 2), Song("C.mid", 3), Song("D.mid", 4)});
    const struct {
        const char* step;
        std::vector<int> selection;
        Qt::KeyboardModifiers modifiers;
        std::vector<int> checked;
    } kSteps[] = {
        {"uncheck two", {1, 2}, Qt::ControlModifier | Qt::ShiftModifier, {0, 3}},
        {"check one", {2}, Qt::ControlModifier, {0, 2, 3}},
        {"uncheck all", {2}, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, {}},
        {"check all", {1}, Qt::ControlModifier | Qt::AltModifier, {0, 1, 2, 3}},
    };
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.step);
        SelectRows(step.selection);
        Key(Qt::Key_K, step.modifiers);
        std::vector<int> checked;
        for (int row = 0; row < Model().rowCount(); ++row)
            if (Model().IsChecked(row)) checked.push_back(row);
        EXPECT_EQ(checked, step.checked);
        EXPECT_EQ(Frame().TotalPane()->text(), Total(step.checked));
        EXPECT_EQ(Frame().Action(ids::kCmdInstall)->isEnabled(), !step.checked.empty());
        EXPECT_EQ(Selected(), step.selection);
    }
    EXPECT_FALSE(View().Player().IsPlaying());

    // Check and Uncheck need a selection; the menu items say so.
    List().clearSelection();
    EXPECT_FALSE(Frame().Action(ids::kCmdCheck)->isEnabled());
    EXPECT_FALSE(Frame().Action(ids::kCmdUncheck)->isEnabled());
    EXPECT_TRUE(Frame().Action(ids::kCmdUncheckAll)->isEnabled());
}

// Every change to the list is undone and redone by the platform's keys and Ctrl+Y, from the
// rows' own data: the files are gone before Undo, so nothing can be read again.
TEST_F(EditTest, EveryChangeIsUndoneAndRedoneFromTheHeldRows) {
    const QString wave = File("Tone.wav", SquareWave(22050, 1, 8000));
    const QString added = Song("Added.mid", 2);
    StartInList({Song("One.mid", 1), wave, Song("Three.mid", 3)});
    const struct {
        const char* edit;
        std::function<void()> change;
    } kEdits[] = {
        {"Rename", [&] { Rename(1, "Renamed"); }},
        {"Uncheck", [&] { QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, CheckBoxCenter(2)); }},
        {"Uncheck",
         [&] {
             SelectRows({0, 1});
             Key(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
         }},
        {"Check", [&] { Frame().Action(ids::kCmdCheckAll)->trigger(); }},
        {"Adjust Sampling Rate",
         [&] {
             Adjust(ids::kCmdAdjustRate, 1, [](QDialog& dialog) {
                 dialog.findChild<QAbstractButton*>(QStringLiteral("rate8000"))->click();
                 dialog.findChild<QAbstractButton*>(QStringLiteral("okButton"))->click();
                 return dialog.result();
             });
         }},
        {"Adjust Volume",
         [&] {
             Adjust(ids::kCmdAdjustVolume, 0, [](QDialog& dialog) {
                 dialog.findChild<QSlider*>(QStringLiteral("volumeSlider"))->setValue(40);
                 dialog.findChild<QAbstractButton*>(QStringLiteral("okButton"))->click();
                 return dialog.result();
             });
         }},
        {"Add",
         [&] {
             CModalSeams::QueueOpenFileNames({added});
             Frame().Action(ids::kCmdAdd)->trigger();
             Reactivate();
         }},
        {"Delete",
         [&] {
             SelectRows({0, 2});
             Key(Qt::Key_Delete, {});
         }},
    };
    ASSERT_TRUE(QFile::remove(wave));
    for (const auto& edit : kEdits) {
        SCOPED_TRACE(edit.edit);
        const std::vector<RowState> before = ListState();
        edit.change();
        const std::vector<RowState> after = ListState();
        ASSERT_NE(after, before);
        EXPECT_EQ(Frame().Action(ids::kCmdUndo)->text(), QStringLiteral("&Undo %1").arg(edit.edit));
        Key(Qt::Key_Z);
        EXPECT_EQ(ListState(), before);
        EXPECT_EQ(Frame().Action(ids::kCmdRedo)->text(), QStringLiteral("R&edo %1").arg(edit.edit));
        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(ListState(), after);
        Key(Qt::Key_Z);
        Key(Qt::Key_Y);
        EXPECT_EQ(ListState(), after);
        EXPECT_FALSE(Frame().Action(ids::kCmdRedo)->isEnabled());
    }
    // Back to the start, one step at a time.
    for (size_t step = 0; step < std::size(kEdits); ++step) Key(Qt::Key_Z);
    EXPECT_EQ(Names(), (std::vector<std::string>{"One", "Tone", "Three"}));
    // The files given at the start were added as any others.
    EXPECT_EQ(Frame().Action(ids::kCmdUndo)->text(), "&Undo Add");
    Key(Qt::Key_Z);
    EXPECT_EQ(Model().rowCount(), 0);
    EXPECT_FALSE(Frame().Action(ids::kCmdUndo)->isEnabled());
    EXPECT_EQ(Frame().Action(ids::kCmdUndo)->text(), "&Undo");
}

// Undo of a delete puts every row back where it was, checks included, and selects them.
TEST_F(EditTest, UndoingTheDeleteOfAWholeLongListPutsItBackSelected) {
    StartInList({});
    constexpr int kRows = 550;
    for (int i = 0; i < kRows; ++i) {
        auto item = std::make_unique<CSmfItem>();
        const std::vector<uint8_t> song(size_t(20 + i % 7), 0);
        item->SetSmfBytes(song.data(), uint32_t(song.size()));
        item->SetName("Row " + std::to_string(i));
        auto row = std::make_unique<CAudioRow>();
        row->InstallItem(std::move(item), AudioClass::Smf, "/nowhere/" + std::to_string(i) + ".mid");
        ASSERT_TRUE(View().AddRow(row));
        if (i % 3 == 0) Model().SetChecked(i, false);
    }
    List().setFocus();
    const std::vector<RowState> listed = ListState();
    const QString total = Frame().TotalPane()->text();
    Key(Qt::Key_A);
    Key(Qt::Key_Delete, {});
    EXPECT_EQ(Model().rowCount(), 0);
    EXPECT_EQ(Frame().TotalPane()->text(), " 0 byte");
    Key(Qt::Key_Z);
    EXPECT_EQ(ListState(), listed);
    EXPECT_EQ(Frame().TotalPane()->text(), total);
    EXPECT_EQ(Selected().size(), size_t(kRows));
    EXPECT_EQ(Focused(), 0);
    EXPECT_TRUE(Frame().Action(ids::kCmdDelete)->isEnabled());
}

// After a delete the selection moves to the row that followed (the one before when none follows);
// after a rename it stays on the renamed row.
TEST_F(EditTest, TheSelectionMovesOnAfterADeleteAndStaysOnARenamedRow) {
    StartInList({Song("a.mid"), Song("b.mid"), Song("c.mid"), Song("d.mid")});
    const struct {
        std::vector<int> deleted;
        std::vector<std::string> left;
        int selected;
    } kDeletes[] = {
        {{1}, {"a", "c", "d"}, 1},
        {{0, 2}, {"b", "d"}, 0},
        {{3}, {"a", "b", "c"}, 2},
        {{0, 1, 2, 3}, {}, -1},
    };
    for (const auto& d : kDeletes) {
        SCOPED_TRACE(d.deleted.size());
        SelectRows(d.deleted);
        Key(Qt::Key_Delete, {});
        EXPECT_EQ(Names(), d.left);
        EXPECT_EQ(Selected(), d.selected < 0 ? std::vector<int>{} : std::vector<int>{d.selected});
        EXPECT_EQ(View().CurrentIndex(), d.selected);
        Key(Qt::Key_Z);
        EXPECT_EQ(Selected(), d.deleted);
    }

    // In a list sorted by name, wherever the new name puts the row, the selection goes with it.
    List().SortByColumn(CAudioListModel::kName);
    Rename(0, "z");
    EXPECT_EQ(Selected(), std::vector<int>{0});
    EXPECT_EQ(Model().Row(View().CurrentIndex())->GetName(), "z");
    Key(Qt::Key_Z);
    EXPECT_EQ(Model().Row(View().CurrentIndex())->GetName(), "a");
}

}  // namespace
}  // namespace tonaro::test
