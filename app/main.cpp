#include <QApplication>

#include "app/main/QuilletApp.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QStringList files = QApplication::arguments();
    files.removeFirst();
    tonaro::CQuilletApp program;
    if (!program.InitInstance(files)) return 1;
    return QApplication::exec();
}
