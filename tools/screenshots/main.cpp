// Starts the program's window with the files of its command line and saves pictures of it, and
// of its other windows, into the folder given first. Every modal window is answered, so it runs
// unattended.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QMessageBox>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "app/common/ModalSeams.h"
#include "app/common/ProgramLanguage.h"
#include "app/common/ResourceIds.h"
#include "app/help/HelpService.h"
#include "app/help/HelpWindow.h"
#include "app/main/AudioListCtrl.h"
#include "app/main/AudioListModel.h"
#include "app/main/MainFrame.h"
#include "app/main/QuilletApp.h"
#include "app/main/QuilletVw.h"

namespace {

void Settle() {
    for (int round = 0; round < 20; ++round) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool Save(QWidget& window, const QDir& folder, const QString& name) {
    Settle();
    const QString path = folder.filePath(name);
    const bool saved = window.grab().save(path);
    std::printf("%s %s\n", saved ? "saved" : "could not save", qPrintable(path));
    return saved;
}

// Lets `ms` milliseconds of events and timers pass.
void Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Queues an answer that saves the next dialog's picture and gives `result`; `saved` tells.
void SaveNextDialog(const QDir& folder, const QString& name, bool& saved, int result = QDialog::Rejected) {
    saved = false;
    tonaro::CModalSeams::QueueDialogAnswer([&folder, name, &saved, result](QDialog& dialog) {
        saved = Save(dialog, folder, name);
        return result;
    });
}

// Opens the dialog of `command` for `row`, lets `work` set it up and saves its picture.
bool SaveDialog(tonaro::CMainFrame& frame, int row, int command, const std::function<void(QDialog&)>& work,
                const QDir& folder, const QString& name) {
    frame.View().List().selectRow(row);
    bool saved = false;
    tonaro::CModalSeams::QueueDialogAnswer([&](QDialog& dialog) {
        work(dialog);
        saved = Save(dialog, folder, name);
        return int(QDialog::Rejected);
    });
    frame.Action(command)->trigger();
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const tonaro::CProgramLanguage language;
    QStringList arguments = QApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: tonaro_screenshots FOLDER [FILE...]\n");
        return 2;
    }
    const QDir folder(arguments[1]);
    tonaro::CModalSeams::SetTestMode(true);
    // A file that is no sound and a sound below the lowest rate, among those of the command line,
    // bring up the add warning.
    bool warningShown = false;
    SaveNextDialog(folder, QStringLiteral("add-warning.png"), warningShown);
    tonaro::CQuilletApp program;
    if (!program.InitInstance(arguments.mid(2))) return 1;
    tonaro::CMainFrame& frame = *program.MainFrame();
    tonaro::CAudioListCtrl& list = frame.View().List();
    if (list.model()->rowCount() > 1) {
        list.setFocus();
        list.selectRow(1);
    }
    bool saved = Save(frame, folder, QStringLiteral("main-window.png")) && warningShown;
    // The chime (row 2) at 22.05 kHz is still cut; the spoken alarm (row 1) clips at +12 dB.
    if (list.model()->rowCount() > 2) {
        saved &= SaveDialog(
            frame, 2, tonaro::ids::kCmdAdjustRate,
            [](QDialog& dialog) { dialog.findChild<QAbstractButton*>(QStringLiteral("rate22050"))->click(); }, folder,
            QStringLiteral("rate-dialog.png"));
        saved &= SaveDialog(
            frame, 1, tonaro::ids::kCmdAdjustVolume,
            [](QDialog& dialog) {
                dialog.findChild<QSlider*>(QStringLiteral("volumeSlider"))->setValue(12);
                Wait(500);
            },
            folder, QStringLiteral("volume-dialog.png"));
    }
    // Save Databases to Folder twice into the same folder: the result, then the question before a
    // file is replaced, answered by Cancel.
    const QTemporaryDir saveFolder;
    bool saveShown = false;
    tonaro::CModalSeams::QueueDirectory(saveFolder.path());
    SaveNextDialog(folder, QStringLiteral("save-done.png"), saveShown);
    frame.Action(tonaro::ids::kCmdSaveToFolder)->trigger();
    bool replaceShown = false;
    tonaro::CModalSeams::QueueDirectory(saveFolder.path());
    SaveNextDialog(folder, QStringLiteral("replace-question.png"), replaceShown, QMessageBox::Cancel);
    frame.Action(tonaro::ids::kCmdSaveToFolder)->trigger();
    saved &= saveShown && replaceShown;
    tonaro::CModalSeams::Reset();
    // File > Export... for the selected entries, cancelled.
    frame.View().List().selectAll();
    bool exportShown = false;
    SaveNextDialog(folder, QStringLiteral("export-dialog.png"), exportShown);
    frame.Action(tonaro::ids::kCmdExport)->trigger();
    saved &= exportShown;
    bool aboutShown = false;
    SaveNextDialog(folder, QStringLiteral("about-dialog.png"), aboutShown);
    frame.Action(tonaro::ids::kCmdAbout)->trigger();
    saved &= aboutShown;
    // The help window on its contents page, opened by Help > Help...
    frame.Action(tonaro::ids::kCmdHelpContents)->trigger();
    if (tonaro::CHelpWindow* help = tonaro::CHelpService::Current()->Window()) {
        Wait(1000);  // the page is laid out in steps, and the scroll bar follows
        saved &= Save(*help, folder, QStringLiteral("help-window.png"));
    }
    else
        saved = false;
    // Last, as it empties the list: the user dialog of Install, over the users of the Palm Desktop
    // folder the script made. Accepted, it queues the checked entries for the first user, and the
    // result follows when the writing has ended.
    bool userShown = false;
    bool installShown = false;
    tonaro::CModalSeams::QueueDialogAnswer([&](QDialog& dialog) {
        userShown = Save(dialog, folder, QStringLiteral("user-dialog.png"));
        dialog.findChild<QAbstractButton*>(QStringLiteral("executeButton"))->click();
        return dialog.result();
    });
    SaveNextDialog(folder, QStringLiteral("install-done.png"), installShown);
    frame.Action(tonaro::ids::kCmdInstall)->trigger();
    for (int wait = 0; wait < 100 && !installShown; ++wait) Wait(100);
    saved &= userShown && installShown;
    return saved ? 0 : 1;
}
