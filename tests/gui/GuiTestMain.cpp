// The main of the window tests: one QApplication for the whole run, on the offscreen platform
// unless QT_QPA_PLATFORM names another, and every modal window answered through the seams.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/common/ModalSeams.h"

namespace {

// The offscreen platform warns about every window feature it lacks (raising, grabbing the mouse);
// those warnings are dropped, all other messages pass.
QtMessageHandler defaultHandler = nullptr;

void DropPlatformLimits(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    defaultHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    defaultHandler = qInstallMessageHandler(DropPlatformLimits);
    QApplication application(argc, argv);
    tonaro::CModalSeams::SetTestMode(true);
    return RUN_ALL_TESTS();
}
