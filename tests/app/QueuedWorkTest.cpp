/*
 * Tests that files handed over from outside, while the window is busy with a modal dialog or a
 * deletion, join the list only after that work ends, and that the window is enabled again
 * afterwards. The fixture starts the program wired to its own CInstanceServer and fires that
 * server's filesReceived signal itself to hand files over. A separate test checks that overlapping
 * CDisabledWindow objects enable the window only once the last one is destroyed.
 */
#include <QPushButton>

#include "AppFixture.h"
#include "app/common/DisabledWindow.h"
#include "app/common/ResourceIds.h"

namespace tonaro::test {
namespace {

// Files handed over while other work runs wait until the program's own loop is idle again.
class QueuedWorkTest : public AppFixture {
protected:
    void StartWithHandovers(const QStringList& files) { Start(files, {}, &handovers_); }
    // Emits the server's signal directly, so the handover reaches whatever Start connected to it
    // without a second process.
    void HandOver(const QStringList& paths) { Q_EMIT handovers_.filesReceived(paths); }

    CInstanceServer handovers_{QStringLiteral("tonaro2-queued-work-test")};
};

TEST_F(QueuedWorkTest, FilesHandedOverWhileAModalWindowIsOpenWaitUntilItCloses) {
    const struct {
        const char* what;
        int command;
    } kModals[] = {
        {"Adjust Volume", ids::kCmdAdjustVolume},
        {"Adjust Sampling Rate", ids::kCmdAdjustRate},
        {"About", ids::kCmdAbout},
    };
    StartWithHandovers({File("Tone.wav", SquareWave(11025, 1, 4000))});
    int handed = 0;
    for (const auto& modal : kModals) {
        SCOPED_TRACE(modal.what);
        Select(0);
        const int before = Model().rowCount();
        int rowsInside = -1;
        bool enabledInside = true;
        // Runs while the dialog is open: it hands over a file, settles pending events, and records
        // the row count and enabled state, which must show nothing added yet and the window still
        // enabled; returning Rejected closes the dialog.
        CModalSeams::QueueDialogAnswer([&](QDialog&) {
            // The counter gives each pass its own file name, Handed1.mid to Handed3.mid.
            HandOver({Song(QString("Handed%1.mid").arg(++handed))});
            Settle();
            rowsInside = Model().rowCount();
            enabledInside = Frame().isEnabled();
            return int(QDialog::Rejected);
        });
        Frame().Action(modal.command)->trigger();
        EXPECT_EQ(rowsInside, before);
        EXPECT_TRUE(enabledInside);
        ASSERT_TRUE(WaitUntil([&] { return Model().rowCount() == before + 1; }));
        EXPECT_TRUE(Frame().isEnabled());
    }
    EXPECT_TRUE(CModalSeams::UnansweredDialogs().isEmpty());
}

TEST_F(QueuedWorkTest, FilesHandedOverWhileRowsAreDeletedGoInAfterTheDeletion) {
    StartWithHandovers({Song("One.mid"), Song("Two.mid"), Song("Three.mid")});
    List().setFocus();
    List().selectAll();
    // Delivered by the deletion's own pumping of events.
    const QString handed = Song("Handed.mid");
    // Queued rather than called, so the handover happens during the deletion instead of before the
    // trigger.
    QMetaObject::invokeMethod(
        &Frame(), [&] { HandOver({handed}); }, Qt::QueuedConnection);
    Frame().Action(ids::kCmdDelete)->trigger();
    // Zero rows shows the handed file was neither added nor deleted along with the others.
    EXPECT_EQ(Model().rowCount(), 0);
    ASSERT_TRUE(WaitUntil([&] { return Model().rowCount() == 1; }));
    EXPECT_EQ(Names(), std::vector<std::string>{"Handed"});
    EXPECT_TRUE(Frame().isEnabled());
}

// Overlapping steps that disable the window: only the end of the last one enables it again.
TEST(DisabledWindowSteps, TheWindowComesBackOnlyWhenEveryStepHasEnded) {
    QWidget window;
    auto outer = std::make_unique<CDisabledWindow>(&window);
    auto inner = std::make_unique<CDisabledWindow>(&window);
    // Releasing the inner step while the outer one lives keeps the window disabled; a new inner
    // step then outlasts the outer one.
    inner.reset();
    EXPECT_FALSE(window.isEnabled());
    inner = std::make_unique<CDisabledWindow>(&window);
    outer.reset();
    EXPECT_FALSE(window.isEnabled());
    inner.reset();
    EXPECT_TRUE(window.isEnabled());
}

}  // namespace
}  // namespace tonaro::test
