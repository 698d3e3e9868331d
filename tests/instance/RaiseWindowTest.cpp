/*
 * Checks that RaiseWindow shows a minimized window again without losing its maximized state, and
 * that it shows a hidden one.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "app/instance/RaiseWindow.h"

namespace tonaro {
namespace {

TEST(RaiseWindowTest, MinimizedOrHiddenWindowIsShownAgainKeepingItsOtherStates) {
    QWidget window;
    window.showMaximized();
    window.showMinimized();
    ASSERT_TRUE(window.isMinimized());
    RaiseWindow(window);
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isMaximized());
    EXPECT_TRUE(window.isVisible());

    window.hide();
    RaiseWindow(window);
    EXPECT_TRUE(window.isVisible());
}

}  // namespace
}  // namespace tonaro
