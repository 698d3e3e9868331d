// What the window keeps between runs (its size and place, the Add and Save folders, the last user
// installed for) and how its windows fit: the main window shrinks, the help window closes by keys.
#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QScreen>
#include <filesystem>

#include "AppFixture.h"
#include "app/common/AppSettings.h"
#include "app/common/ResourceIds.h"
#include "app/common/TonaroDialog.h"
#include "app/help/HelpWindow.h"

namespace tonaro::test {
namespace {

class WindowPlacesTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The desktop's folders of a home of the test's own; no J-Pilot user.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "JPILOT_HOME"}) saved_.emplace_back(name, qgetenv(name));
        home_ = QDir(files_.path()).filePath("home");
        QDir().mkpath(home_);
        qputenv("HOME", home_.toUtf8());
        qputenv("XDG_CONFIG_HOME", (home_ + "/.config").toUtf8());
        qputenv("JPILOT_HOME", (home_ + "/no-jpilot").toUtf8());
    }
    void TearDown() override {
        AppFixture::TearDown();
        for (const auto& [name, value] : saved_) qputenv(name, value);
    }
    // Runs the program again, as a new start does after File > Exit.
    void Restart(const QStringList& files = {}) {
        Frame().close();
        app_.reset();
        Start(files);
    }
    // Where the next dialog of `command` starts; the dialog is cancelled.
    QString DialogFolder(int command) {
        Frame().Action(command)->trigger();
        return CModalSeams::LastDialogFolder();
    }

    QString home_;
    std::vector<std::pair<const char*, QByteArray>> saved_;
};

TEST_F(WindowPlacesTest, TheMainWindowShrinksAndOpensWhereItWasLeft) {
    Start();
    const QSize first = Frame().size();
    EXPECT_LE(Frame().minimumSizeHint().width(), first.width() / 2);
    EXPECT_LT(Frame().minimumSizeHint().height(), first.height());
    const QRect left(QPoint(30, 40), QSize(first.width() / 2, first.height() - 8));
    Frame().setGeometry(left);
    EXPECT_EQ(Frame().geometry(), left);
    Restart();
    EXPECT_EQ(Frame().geometry(), left);
}

// A folder is offered again while it exists; a missing one gives way to the desktop's folder for
// its files, and that to the home folder when the user has none.
TEST_F(WindowPlacesTest, AddAndSaveFoldersAreKeptWhileTheyExist) {
    const QString song = Song("songs/Tune.mid");
    const QString card = QDir(files_.path()).filePath("card");
    QDir().mkpath(card);
    Start();
    EXPECT_EQ(DialogFolder(ids::kCmdAdd), home_);
    QDir(home_).mkpath("Music");
    EXPECT_EQ(DialogFolder(ids::kCmdAdd), home_ + "/Music");
    CModalSeams::QueueOpenFileNames({song});
    Frame().Action(ids::kCmdAdd)->trigger();
    ASSERT_EQ(Names(), std::vector<std::string>{"Tune"});
    EXPECT_EQ(DialogFolder(ids::kCmdSaveToFolder), home_);
    CModalSeams::QueueDirectory(card);
    Frame().Action(ids::kCmdSaveToFolder)->trigger();
    ASSERT_TRUE(QFileInfo::exists(card + "/Tune.PDB"));

    Restart({song});
    EXPECT_EQ(DialogFolder(ids::kCmdAdd), QFileInfo(song).absolutePath());
    EXPECT_EQ(DialogFolder(ids::kCmdSaveToFolder), card);
    QDir(QFileInfo(song).absolutePath()).removeRecursively();
    QDir(card).removeRecursively();
    QDir(home_).mkpath("Documents");
    EXPECT_EQ(DialogFolder(ids::kCmdAdd), home_ + "/Music");
    EXPECT_EQ(DialogFolder(ids::kCmdSaveToFolder), home_ + "/Documents");
}

TEST_F(WindowPlacesTest, TheUserLastInstalledForIsOfferedFirst) {
    const QString palm = QDir(files_.path()).filePath("palm");
    for (const char* user : {"Ann", "Ben", "Cat"}) QDir(palm).mkpath(user);
    WritePalmDesktopPath(palm);
    Start({Song("Tune.mid")});
    const auto install = [this](const QString& choose) {
        QString offered;
        CModalSeams::QueueDialogAnswer([&](QDialog& dialog) {
            auto* users = dialog.findChild<QComboBox*>("userNameCombo");
            offered = users->currentText();
            if (choose.isEmpty()) return int(QDialog::Rejected);
            users->setCurrentText(choose);
            dialog.findChild<QPushButton*>("executeButton")->click();
            return dialog.result();
        });
        // The completion dialog; others are recorded and cancelled.
        if (!choose.isEmpty()) CModalSeams::QueueDialogAnswer([](QDialog&) { return int(QDialog::Accepted); });
        Frame().Action(ids::kCmdInstall)->trigger();
        return offered;
    };
    EXPECT_EQ(install({}), "Ann");
    EXPECT_EQ(install("Ben"), "Ann");
    ASSERT_TRUE(QFileInfo::exists(palm + "/Ben/Install/Tune.PDB"));
    Restart({Song("Tune.mid")});
    EXPECT_EQ(install({}), "Ben");
    QDir(palm + "/Ben").removeRecursively();
    Restart({Song("Tune.mid")});
    EXPECT_EQ(install({}), "Ann");
}

TEST(HelpWindow, EscapeAndCtrlWCloseIt) {
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::CTRL | Qt::Key_W)}) {
        CHelpWindow help;
        help.ShowPage(QUrl());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&help));
        QTest::keyClick(&help, key.key(), key.keyboardModifiers());
        EXPECT_FALSE(help.isVisible()) << QKeySequence(key).toString().toStdString();
    }
}

TEST(HelpWindow, OpensWithinTheScreen) {
    CHelpWindow help;
    const QRect available = help.screen()->availableGeometry();
    help.resize(available.size() * 2);
    help.move(available.topLeft() + QPoint(available.width() / 2, 0));
    help.ShowPage(QUrl());
    EXPECT_LE(help.frameGeometry().width(), available.width());
    EXPECT_LE(help.frameGeometry().height(), available.height());
    const QRect frame = help.frameGeometry();
    EXPECT_TRUE(available.contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
}

}  // namespace
}  // namespace tonaro::test
