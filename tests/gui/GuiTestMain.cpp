// The main of the GUI test programs: one QApplication for the process, and every modal window
// answered through the seams so that no test waits in a modal loop.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/common/ModalSeams.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    tonaro::CModalSeams::SetTestMode(true);
    return RUN_ALL_TESTS();
}
