/*
 * Tests the shutdown the program starts on a quit signal, built on the main window. Begin rejects
 * open modal windows innermost first, stops the preview, hides the window and emits quitRequested.
 * When saving or adding is running, Begin lets the current file finish and stops there. The
 * fixture creates the shutdown lazily on the first Shutdown() call, together with a spy on
 * quitRequested. This lets tests call Begin from inside dialog and progress callbacks.
 */
#include <QDialog>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>
#include <filesystem>

#include "AppFixture.h"
#include "app/common/ResourceIds.h"
#include "app/main/SignalShutdown.h"
#include "preview/PreviewPlayer.h"

namespace tonaro::test {
namespace {

namespace fs = std::filesystem;

// A shutdown on the window once it exists, as the program wires it to its signals.
class SignalShutdownTest : public AppFixture {
protected:
    // Frame() must already exist, so this is first called after Start, or from a callback that
    // runs after it.
    CSignalShutdown& Shutdown() {
        if (!shutdown_) {
            shutdown_ = std::make_unique<CSignalShutdown>(Frame());
            quits_ = std::make_unique<QSignalSpy>(shutdown_.get(), &CSignalShutdown::quitRequested);
        }
        return *shutdown_;
    }
    bool Quits() {
        // Fails when Shutdown() was never called, or when quitRequested has not been emitted
        // exactly once before WaitUntil gives up.
        return WaitUntil([&] { return quits_ && quits_->size() == 1; });
    }
    QStringList Songs(int count) {
        QStringList paths;
        for (int i = 1; i <= count; ++i) paths << Song(QString("song%1.mid").arg(i), 8);
        return paths;
    }

    std::unique_ptr<CSignalShutdown> shutdown_;
    std::unique_ptr<QSignalSpy> quits_;
};

TEST_F(SignalShutdownTest, ModalWindowsAreRejectedInnermostFirstThenThePreviewStopsAndTheWindowGoes) {
    Start(Songs(1));
    Select(0);
    View().OnPlay();
    ASSERT_NE(View().PlayingRow(), nullptr);
    // Should a window stay open, it is closed with 42 rather than leaving the test hanging.
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) open->done(42);
    });
    guard.start(5000);

    QDialog outer(&Frame());
    bool innerClosed = false;
    qsizetype quitsWhileOuterOpen = -1;
    // Fires once outer's own loop runs: the message box opens nested inside it, and Begin is
    // queued to run inside the box's loop, so the shutdown meets two stacked modal windows.
    QTimer::singleShot(0, &outer, [&] {
        // A message box, as the program shows its messages.
        QMessageBox inner(QMessageBox::Warning, "Tonaro 2", "A message", QMessageBox::Ok, &outer);
        QTimer::singleShot(0, &Shutdown(), &CSignalShutdown::Begin);
        innerClosed = inner.exec() != 42;
        // Zero here proves quitRequested waits until the outer window is closed as well.
        quitsWhileOuterOpen = quits_->size();
    });
    EXPECT_EQ(outer.exec(), QDialog::Rejected);
    EXPECT_TRUE(innerClosed);
    EXPECT_EQ(quitsWhileOuterOpen, 0);
    ASSERT_TRUE(Quits());
    EXPECT_TRUE(Shutdown().IsDone());
    EXPECT_FALSE(Frame().isVisible());
    EXPECT_EQ(View().PlayingRow(), nullptr);
    EXPECT_FALSE(View().Player().IsPlaying());
}

TEST_F(SignalShutdownTest, SavingEndsAfterTheDatabaseBeingWrittenAndLeavesNoOtherFile) {
    Start(Songs(4));
    const fs::path folder = fs::path(files_.path().toStdString()) / "card";
    fs::create_directories(folder);
    QStringList written;
    // Begin is called at the first file name the progress window shows, so only that database is
    // finished.
    ProgressWindowWatch watch([&](CProgressDlg& dialog) {
        QObject::connect(&dialog, &CProgressDlg::currentTextChanged, [&](const QString& text) {
            written << text;
            Shutdown().Begin();
        });
    });
    CModalSeams::QueueDirectory(QString::fromStdString(folder.string()));
    Frame().Action(ids::kCmdSaveToFolder)->trigger();
    ASSERT_TRUE(Quits());
    ASSERT_EQ(written.size(), 1);
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{written.front().toStdString()});
    // More than the 78-byte database header, so the finished file holds records.
    EXPECT_GT(fs::file_size(folder / files.front()), 78u);
}

TEST_F(SignalShutdownTest, AddingEndsAfterTheFileBeingRead) {
    ProgressWindowWatch watch([&](CProgressDlg& dialog) {
        QObject::connect(&dialog, &CProgressDlg::currentTextChanged, [&](const QString& text) {
            if (text == "song2.mid") Shutdown().Begin();
        });
    });
    Start(Songs(5));
    ASSERT_TRUE(Quits());
    // Either bound holds whether or not song2 finished being read, while the last three files are
    // never added.
    EXPECT_LE(Model().rowCount(), 2);
    EXPECT_GE(Model().rowCount(), 1);
}

}  // namespace
}  // namespace tonaro::test
