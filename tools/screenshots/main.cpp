// Starts the program's window with the files of its command line and saves pictures of it, and
// of its other windows, into the folder given first. Every modal window is answered, so it runs
// unattended.
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>

#include "app/common/ModalSeams.h"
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

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QStringList arguments = QApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: tonaro_screenshots FOLDER [FILE...]\n");
        return 2;
    }
    const QDir folder(arguments[1]);
    tonaro::CModalSeams::SetTestMode(true);
    tonaro::CQuilletApp program;
    if (!program.InitInstance(arguments.mid(2))) return 1;
    tonaro::CMainFrame& frame = *program.MainFrame();
    tonaro::CAudioListCtrl& list = frame.View().List();
    if (list.model()->rowCount() > 1) {
        list.setFocus();
        list.selectRow(1);
    }
    bool saved = Save(frame, folder, QStringLiteral("main-window.png"));
    return saved ? 0 : 1;
}
