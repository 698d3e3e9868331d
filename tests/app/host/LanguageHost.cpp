// A start of the program in the desktop's language, as tonaro2 makes it, without its event loop:
// it prints, a line each, the title of the main window's first menu, the title of the About box
// and the Cancel button of Qt's own message box, and ends. Message boxes are recorded, not shown.
#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

#include "app/common/ModalSeams.h"
#include "app/common/ProgramLanguage.h"
#include "app/main/AboutDlg.h"
#include "app/main/MainFrame.h"
#include "app/main/QuilletApp.h"

namespace {

void Say(const QString& line) {
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tonaro;
    QApplication application(argc, argv);
    const CProgramLanguage language;
    CModalSeams::SetTestMode(true);
    CQuilletApp program;
    if (!program.InitInstance({})) return 1;
    Say(program.MainFrame()->menuBar()->actions().value(0)->text());
    Say(CAboutDlg(program.MainFrame()).windowTitle());
    QMessageBox box(QMessageBox::Warning, QString(), QString(), QMessageBox::Cancel);
    Say(box.button(QMessageBox::Cancel)->text());
    return 0;
}
