/*
 * Tests the audio list's columns through AppFixture: the rename editor's byte limit under a legacy
 * code page, digit grouping and right alignment of numbers, tool tips on converted sounds, how the
 * name column is sized against the view, and how widths and sort order carry over to the next
 * start. The fixture class adds helpers that click a heading, open the name editor on a row,
 * measure the width a name needs, and type text one key event at a time. Several tests change the
 * legacy code page and the default locale, so TearDown puts both back before the base fixture
 * tears down the app.
 */
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <map>
#include <string>

#include "AppFixture.h"
#include "app/common/CellTexts.h"
#include "app/common/ResourceIds.h"
#include "audio/LegacyCodePage.h"

namespace tonaro::test {
namespace {

class ListColumnsTest : public AppFixture {
protected:
    // The code page goes back to Windows-1252 and the locale to the one captured when the fixture
    // was built, so no test leaks its settings into the next one.
    void TearDown() override {
        SelectLegacyCodePage(LegacyCodePage::Windows1252);
        QLocale::setDefault(locale_);
        AppFixture::TearDown();
    }
    QHeaderView& Header() const { return *List().horizontalHeader(); }
    // The click lands 4 px inside the section's left edge, at half the header's height, so it hits
    // the given heading and not its neighbour.
    void ClickHeading(int column) {
        QTest::mouseClick(Header().viewport(), Qt::LeftButton, {},
                          QPoint(Header().sectionViewportPosition(column) + 4, Header().height() / 2));
    }
    // Selects the row and triggers the Rename command. The result is null when no editor is open
    // or the editor is not a QLineEdit, which is why callers ASSERT on it.
    QLineEdit* Rename(int row) {
        Select(row);
        Frame().Action(ids::kCmdRename)->trigger();
        return qobject_cast<QLineEdit*>(List().NameEditor());
    }
    // The width the name of `row` needs to be shown whole, check box included.
    int NameNeeds(int row) const {
        // The option takes the viewport's state and the list's font, so the size hint measures the
        // name as it is drawn.
        QStyleOptionViewItem option;
        option.initFrom(List().viewport());
        option.font = List().font();
        return List().itemDelegateForColumn(CAudioListModel::kName)->sizeHint(option, Model().index(row, 0)).width();
    }
    // Types `text` one character at a time, as a keyboard or an input method delivers it.
    static void Type(QWidget* editor, const QString& text) {
        for (const QChar character : text) {
            // Key_unknown with a text reaches the editor as plain text input, the way an input
            // method delivers a character, and not as a key command.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
            QApplication::sendEvent(editor, &press);
        }
    }
    int NameWidth() const { return List().columnWidth(CAudioListModel::kName); }
    int RightOfLastColumn() const {
        const int last = CAudioListModel::kColumnCount - 1;
        return Header().sectionPosition(last) + Header().sectionSize(last);
    }
    QString SortMark(int column) const {
        return Model().headerData(column, Qt::Horizontal, Qt::AccessibleDescriptionRole).toString();
    }

    // A default-constructed QLocale copies the default in force when the fixture is built, which
    // is the value TearDown restores.
    const QLocale locale_;
};

// The editor keeps what fits the legacy code page's 31 bytes while the name is typed or pasted:
// the last inserted characters give way, whole, and the text after the cursor stays.
TEST_F(ListColumnsTest, TheRenameEditorStopsAtThirtyOneBytesOfTheCodePageAsTyped) {
    // Each case opens the editor on "Tune" and sets its own starting text. In Shift_JIS U+3042
    // takes two bytes, so in the third case fifteen of them use 30 bytes, the sixteenth would need
    // 32 and is refused, and the final "b" still fits at 31 bytes.
    Start({Song("Tune.mid")});
    const QString full31 = QString(31, 'n');
    const struct {
        const char* what;
        LegacyCodePage codePage;
        QString start;
        // Some cases place the cursor to check insertion in the middle. In the fourth case 30
        // one-byte x's plus a two-byte character would need 32 bytes, so the character is dropped
        // whole rather than split.
        int cursor;  // -1: the whole text selected, as the editor opens
        QString typed;
        bool paste;
        QString left;
    } kCases[] = {
        {"40 letters typed", LegacyCodePage::Windows1252, "Tune", -1, QString(40, 'a'), false, QString(31, 'a')},
        {"one byte each in 1252", LegacyCodePage::Windows1252, "Tune", -1, QString(40, QChar(0xE9)), false,
         QString(31, QChar(0xE9))},
        {"two bytes each in Shift_JIS", LegacyCodePage::ShiftJis, "Tune", -1,
         QString(20, QChar(0x3042)) + QStringLiteral("b"), false, QString(15, QChar(0x3042)) + QStringLiteral("b")},
        {"no half character at the end", LegacyCodePage::ShiftJis, QString(30, 'x'), 30, QString(QChar(0x3042)), false,
         QString(30, 'x')},
        {"typing inside a full name", LegacyCodePage::Windows1252, full31, 5, QStringLiteral("zz"), false, full31},
        {"a long paste keeps its start", LegacyCodePage::Windows1252, QStringLiteral("ab"), 1, QString(40, 'p'), true,
         QStringLiteral("a") + QString(29, 'p') + QStringLiteral("b")},
    };
    for (const auto& test : kCases) {
        SelectLegacyCodePage(test.codePage);
        QLineEdit* editor = Rename(0);
        ASSERT_NE(editor, nullptr) << test.what;
        // The text is set before the cursor or selection, because setText moves the cursor to the
        // end.
        editor->setText(test.start);
        if (test.cursor < 0)
            editor->selectAll();
        else
            editor->setCursorPosition(test.cursor);
        // insert() adds the whole string in one step, as a paste does. With "ab" and the cursor at
        // 1, only 29 of the 40 p's fit beside the 2 existing bytes, and the "b" after the cursor
        // stays.
        if (test.paste)
            editor->insert(test.typed);
        else
            Type(editor, test.typed);
        EXPECT_EQ(editor->text(), test.left) << test.what;
        // Escape closes the editor without committing, so the row keeps its name and the next case
        // opens a fresh editor.
        QTest::keyClick(editor, Qt::Key_Escape);
    }
}

TEST_F(ListColumnsTest, SizesGroupDigitsAsTheLocaleDoesAndNumbersAreRightAligned) {
    const struct {
        QLocale locale;
        const char* text;
    } kLocales[] = {
        {QLocale::c(), " 64000 byte"},
        {QLocale(QLocale::English, QLocale::UnitedStates), " 64,000 byte"},
        {QLocale(QLocale::German, QLocale::Germany), " 64.000 byte"},
    };
    // Only the default locale changes here and no catalogue is loaded. The grouping follows the
    // locale (none for C), while the unit word stays "byte", unlike the German "Byte" of the
    // catalogue test.
    for (const auto& test : kLocales) {
        QLocale::setDefault(test.locale);
        EXPECT_EQ(SizeText(64000), test.text) << test.locale.name().toStdString();
    }
    // The list is built after the loop, so it is created under the last locale the loop set.
    // TearDown restores the default afterwards.
    Start({Song("Tune.mid"), File("Tone.wav", SquareWave(22050, 1, 22050))});
    for (const int column :
         {CAudioListModel::kRate, CAudioListModel::kPlayTime, CAudioListModel::kSize, CAudioListModel::kVolume}) {
        // Rows 0 and 1 are a song and a WAVE file, so both kinds of row are checked.
        for (int row = 0; row < 2; ++row)
            EXPECT_TRUE(Model().index(row, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight)
                << "column " << column;
        EXPECT_TRUE(Model().headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() &
                    Qt::AlignRight)
            << "heading " << column;
    }
}

// A sound that was converted, or held only in part, says so in the tip of its class and rate;
// a WAVE file of the designed kind and a song have none.
TEST_F(ListColumnsTest, TheClassAndRateOfAConvertedSoundTellWhatItCameFrom) {
    // Only Plain is 22050 Hz mono. High, Six and One differ in rate or channel count, and Long's
    // count is 601 times its rate, so only its first 10 minutes are held.
    Start({Song("Tune.mid"), File("Plain.wav", SquareWave(22050, 1, 2205)), File("High.wav", SquareWave(48000, 2, 4800)),
           File("Six.wav", SquareWave(32000, 6, 3200)), File("One.wav", SquareWave(16000, 1, 1600)),
           File("Long.wav", SquareWave(8000, 1, 8000 * 601))});
    const std::map<std::string, QString> kTips = {
        {"Tune", ""},
        {"Plain", ""},
        {"High", "Converted from WAVE, 48000 Hz, stereo."},
        {"Six", "Converted from WAVE, 32000 Hz, 6 channels."},
        {"One", "Converted from WAVE, 16000 Hz, mono."},
        {"Long", "Only its first 10 minutes are held."},
    };
    // Matching the row count to the map means every row needs its own entry, and kTips.at throws
    // for any name it lacks.
    ASSERT_EQ(Model().rowCount(), int(kTips.size()));
    for (int row = 0; row < Model().rowCount(); ++row) {
        const std::string name = Model().Row(row)->GetName();
        for (const int column : {CAudioListModel::kClass, CAudioListModel::kRate})
            EXPECT_EQ(Model().index(row, column).data(Qt::ToolTipRole).toString(), kTips.at(name)) << name;
        // Size has no tip at all: the role returns an invalid QVariant, not an empty string.
        EXPECT_FALSE(Model().index(row, CAudioListModel::kSize).data(Qt::ToolTipRole).isValid()) << name;
    }
}

TEST_F(ListColumnsTest, TheNameColumnFitsTheLongestNameWithinItsShareAndTheLastColumnFillsTheView) {
    Start({Song("Ab.mid")});
    const int base = NameWidth();
    // At the start the last column's right edge meets the viewport's edge exactly.
    EXPECT_EQ(RightOfLastColumn(), List().viewport()->width());

    // A longer name widens the column to show it whole; a longer window still ends at its edge.
    Frame().resize(Frame().width() + 300, Frame().height());
    // The columns settle after the resize is processed, so the check waits instead of reading the
    // widths at once.
    ASSERT_TRUE(WaitUntil([&] { return RightOfLastColumn() == List().viewport()->width(); }));
    View().ClearPendingLists();
    View().AppendPendingFile(Song("An evening song by the sea.mid"));
    View().RunAddFiles();
    ASSERT_EQ(Model().rowCount(), 2);
    EXPECT_GT(NameWidth(), base);
    EXPECT_GE(NameWidth(), NameNeeds(1));

    // A name wider than the column's share of the view stops at that share.
    View().ClearPendingLists();
    View().AppendPendingFile(Song(QString(31, 'W') + ".mid"));
    View().RunAddFiles();
    ASSERT_EQ(Model().rowCount(), 3);
    // The share is 40% of the viewport with the designed width as a floor. With an 800 px viewport
    // it is 320, unless base is wider.
    const int share = std::max(base, List().viewport()->width() * 40 / 100);
    // This precondition makes sure the 31 W's really overflow the share, so the next check tests
    // the cap.
    ASSERT_GT(NameNeeds(2), share);
    EXPECT_EQ(NameWidth(), share);

    // A width the user gives the column holds over the fit.
    Header().resizeSection(CAudioListModel::kName, base + 10);
    QLineEdit* editor = Rename(0);
    ASSERT_NE(editor, nullptr);
    editor->setText(QString(30, 'M'));
    QTest::keyClick(editor, Qt::Key_Return);
    // The rename is applied after Return is handled, so the test waits until the model shows the
    // new name.
    ASSERT_TRUE(WaitUntil([&] { return Model().Row(0)->GetName() == std::string(30, 'M'); }));
    EXPECT_EQ(NameWidth(), base + 10);
}

TEST_F(ListColumnsTest, TheSortArrowFollowsTheClicksAndWidthsAndSortHoldInTheNextRun) {
    const QStringList songs = {Song("Long.mid", 8), Song("Short.mid", 1), Song("Mid.mid", 4)};
    Start(songs);
    // No heading is sorted at the start, which QHeaderView reports as section -1.
    EXPECT_EQ(Header().sortIndicatorSection(), -1);
    ClickHeading(CAudioListModel::kName);
    EXPECT_EQ(Header().sortIndicatorSection(), CAudioListModel::kName);
    EXPECT_EQ(Header().sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_EQ(SortMark(CAudioListModel::kName), "Sorted ascending");
    // A first click on a new heading sorts ascending and a second click reverses it. By play time
    // 8, 4, 1 this gives Long, Mid, Short.
    ClickHeading(CAudioListModel::kPlayTime);
    ClickHeading(CAudioListModel::kPlayTime);
    EXPECT_EQ(Header().sortIndicatorSection(), CAudioListModel::kPlayTime);
    EXPECT_EQ(Header().sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(SortMark(CAudioListModel::kPlayTime), "Sorted descending");
    EXPECT_EQ(SortMark(CAudioListModel::kName), "");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Long", "Mid", "Short"}));
    Header().resizeSection(CAudioListModel::kName, 150);
    Header().resizeSection(CAudioListModel::kClass, 70);

    // Destroying the app and starting again reads back the remembered widths and sort, which the
    // following checks compare.
    app_.reset();
    Start(songs);
    EXPECT_EQ(NameWidth(), 150);
    EXPECT_EQ(List().columnWidth(CAudioListModel::kClass), 70);
    EXPECT_EQ(Header().sortIndicatorSection(), CAudioListModel::kPlayTime);
    EXPECT_EQ(Header().sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(SortMark(CAudioListModel::kPlayTime), "Sorted descending");
    // The column's turn goes on: the next click sorts ascending.
    ClickHeading(CAudioListModel::kPlayTime);
    // Ascending by play time: Short (1), Mid (4), Long (8).
    EXPECT_EQ(Names(), (std::vector<std::string>{"Short", "Mid", "Long"}));
    EXPECT_EQ(Header().sortIndicatorOrder(), Qt::AscendingOrder);
}

TEST_F(ListColumnsTest, AnUnreadableRememberedStateLeavesTheDesignedColumns) {
    Start({Song("Tune.mid")});
    const int base = NameWidth();
    // The bad value is written only after the first app is gone, so it is what the next Start
    // reads.
    app_.reset();
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "ZELKAN Utility for creating Palm sound databases",
              "Tonaro 2")
        .setValue("Settings/ListColumns", QByteArray("not a heading's state"));
    Start({Song("Tune.mid")});
    // A value that cannot be restored leaves the designed width, no sort indicator, and a last
    // column that fills the view.
    EXPECT_EQ(NameWidth(), base);
    EXPECT_EQ(Header().sortIndicatorSection(), -1);
    EXPECT_EQ(RightOfLastColumn(), List().viewport()->width());
}

}  // namespace
}  // namespace tonaro::test
