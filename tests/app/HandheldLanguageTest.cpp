// The handheld's language: chosen in the Edit menu and kept, names listed as they are stored, and
// what the handheld cannot show said as a name is typed.
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>

#include "AppFixture.h"
#include "app/common/AppSettings.h"
#include "app/common/ResourceIds.h"
#include "app/common/StringTable.h"
#include "audio/LegacyCodePage.h"

namespace tonaro::test {
namespace {

// Four characters a Western handheld cannot show, so the list shows them as four question marks.
const QString kAlarm = QStringLiteral("\u30a2\u30e9\u30fc\u30e0");
// A UTF-8 copy, since Names() gives std::string.
const std::string kAlarmUtf8 = kAlarm.toStdString();

class HandheldLanguageTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The code page is a process-wide choice. It is set back to Western before each test and
        // again after the application is gone, so one test's choice never reaches the next.
        SelectLegacyCodePage(LegacyCodePage::Windows1252);
    }
    void TearDown() override {
        AppFixture::TearDown();
        SelectLegacyCodePage(LegacyCodePage::Windows1252);
    }
    void StartWith(const QStringList& files) {
        Start(files);
        // Rows may arrive after Start, so the test waits until every given file has a row and
        // reading has ended.
        ASSERT_TRUE(WaitUntil([&] { return Model().rowCount() == files.size() && !View().IsReadingFiles(); }));
    }
    QAction* Item(const char* name) const { return Child<QAction>(name); }
    QString Message() const { return Frame().MessagePane()->text(); }
    // The fixture pointed user settings at its temporary folder, so this reads what the
    // application saved during this test.
    QString SavedChoice() const {
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(kSettingsOrganization),
                         QString::fromLatin1(kSettingsApplication))
            .value(QStringLiteral("Settings/HandheldCodePage"))
            .toString();
    }
    std::vector<uint8_t> StoredBytes(int row) const {
        const auto field = Model().Row(row)->Item()->NameField();
        // The stored name ends at the field's first zero byte; without one, the whole field is
        // kept.
        return {field.begin(), std::find(field.begin(), field.end(), 0)};
    }
    static void Type(QWidget* editor, const QString& text) {
        for (const QChar character : text) {
            // Each character arrives as its own key press carrying text, as typing does, so the
            // message pane is checked after every character rather than once as with setText.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
            QApplication::sendEvent(editor, &press);
        }
    }
};

TEST_F(HandheldLanguageTest, TheChosenLanguageRefitsTheListedNamesAndIsKeptForTheNextStart) {
    StartWith({Song(kAlarm + ".mid"), Song("Bell.mid")});
    ASSERT_NE(Item("actionHandheldWestern"), nullptr);
    // Western is checked when no choice has been saved.
    EXPECT_TRUE(Item("actionHandheldWestern")->isChecked());
    // The list shows what a Western handheld gets; the cell's tip tells the name as given.
    EXPECT_EQ(Names(), (std::vector<std::string>{"????", "Bell"}));
    EXPECT_EQ(Model().index(0, 0).data().toString(), QStringLiteral("????"));
    EXPECT_TRUE(Model().index(0, 0).data(Qt::ToolTipRole).toString().contains(kAlarm));
    EXPECT_FALSE(Model().index(1, 0).data(Qt::ToolTipRole).isValid());

    const struct {
        const char* item;
        std::vector<std::string> names;
        std::vector<uint8_t> bytes;
        QString message;
        QString saved;
    } kSteps[] = {
        {"actionHandheldJapanese",
         {kAlarmUtf8, "Bell"},
         {0x83, 0x41, 0x83, 0x89, 0x81, 0x5B, 0x83, 0x80},
         QStringLiteral("Names are stored for a Japanese handheld."),
         QStringLiteral("japanese")},
        {"actionHandheldWestern",
         {"????", "Bell"},
         {'?', '?', '?', '?'},
         QStringLiteral("Names are stored for a Western handheld; 1 name"),
         QStringLiteral("western")},
    };
    for (const auto& step : kSteps) {
        Item(step.item)->trigger();
        EXPECT_TRUE(Item(step.item)->isChecked()) << step.item;
        EXPECT_EQ(Names(), step.names) << step.item;
        EXPECT_EQ(StoredBytes(0), step.bytes) << step.item;
        // startsWith is used because the Western message goes on past the count of names it cannot
        // show.
        EXPECT_TRUE(Message().startsWith(step.message)) << Message().toStdString();
        EXPECT_EQ(SavedChoice(), step.saved);
    }

    Item("actionHandheldJapanese")->trigger();
    // With the application destroyed and the process-wide code page reset, only the saved setting
    // can bring Japanese back on the next start.
    app_.reset();
    SelectLegacyCodePage(LegacyCodePage::Windows1252);
    StartWith({Song(kAlarm + ".mid")});
    EXPECT_TRUE(Item("actionHandheldJapanese")->isChecked());
    EXPECT_EQ(Names(), std::vector<std::string>{kAlarmUtf8});
}

TEST_F(HandheldLanguageTest, ARenameSaysWhatTheHandheldCannotShowAsItIsTyped) {
    StartWith({Song("Tune.mid")});
    Select(0);
    Frame().Action(ids::kCmdRename)->trigger();
    auto* editor = qobject_cast<QLineEdit*>(List().NameEditor());
    ASSERT_NE(editor, nullptr);
    Type(editor, QStringLiteral("Caf\u00e9 \u30d9\u30eb\u30d9"));
    // The characters that cannot be shown are listed once each in the order typed, so the repeated
    // one appears once. The é exists in Windows-1252 and is not listed.
    const QString missing =
        QStringLiteral("A Western handheld cannot show \u30d9, \u30eb: each is stored as \u201c?\u201d.");
    EXPECT_EQ(Message(), missing);
    QTest::keyClick(editor, Qt::Key_Return);
    // The list holds the stored name, and the message pane still says why.
    ASSERT_TRUE(WaitUntil([&] { return !List().IsRenaming() && Message() == missing; }));
    EXPECT_EQ(Names(), std::vector<std::string>{"Caf\u00e9 ???"});
    // 0xE9 is é in Windows-1252, and each of the three unshowable characters becomes one '?'.
    EXPECT_EQ(StoredBytes(0), (std::vector<uint8_t>{'C', 'a', 'f', 0xE9, ' ', '?', '?', '?'}));

    // Text the handheld can show says nothing, and a cancelled edit gives the pane back.
    Frame().Action(ids::kCmdRename)->trigger();
    editor = qobject_cast<QLineEdit*>(List().NameEditor());
    ASSERT_NE(editor, nullptr);
    Type(editor, QStringLiteral("\u30a2"));
    EXPECT_TRUE(Message().contains(QStringLiteral("\u30a2"))) << Message().toStdString();
    // setText replaces the text at once, and a name the handheld can show puts the idle message
    // back.
    editor->setText(QStringLiteral("Plain"));
    EXPECT_EQ(Message(), LoadStr(kIdsIdleMessage));
    // Escape cancels the edit, so the stored name stays as the earlier rename left it.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(Message(), LoadStr(kIdsIdleMessage));
    EXPECT_EQ(Names(), std::vector<std::string>{"Caf\u00e9 ???"});

    // Undo and Redo keep the name as typed: a Japanese handheld shows it later.
    Frame().Action(ids::kCmdUndo)->trigger();
    EXPECT_EQ(Names(), std::vector<std::string>{"Tune"});
    Frame().Action(ids::kCmdRedo)->trigger();
    EXPECT_EQ(Names(), std::vector<std::string>{"Caf\u00e9 ???"});
    Child<QAction>("actionHandheldJapanese")->trigger();
    // Switching to Japanese refits the name kept as typed. The characters that were '?' now show,
    // while é, which the Japanese code page lacks, becomes '?'.
    EXPECT_EQ(Names(), std::vector<std::string>{"Caf? \u30d9\u30eb\u30d9"});
}

}  // namespace
}  // namespace tonaro::test
