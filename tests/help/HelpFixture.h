#pragma once

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QTest>
#include <vector>

#include "app/AppFixture.h"
#include "app/common/ResourceIds.h"
#include "app/help/HelpService.h"
#include "app/help/HelpTopics.h"
#include "app/help/HelpWindow.h"
#include "gui/QtPrinters.h"
#include "gui/WaitUntil.h"

namespace tonaro::test {

// The program's own main window, shown and active, with the program's help; the help window opens
// only when a topic is asked for.
class HelpFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        StartShown();
    }

    void StartShown(const QStringList& files = {}) {
        app_.reset();
        Start(files);
        Frame().move(0, 0);
        ActivateFrame();
    }
    void ActivateFrame() {
        Frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
        ASSERT_TRUE(WaitUntil([this] { return QApplication::activeWindow() == &Frame(); }));
    }

    // Where a dialog covers nothing of the main window, if there is one.
    QPoint BesideFrame() const { return {app_ ? Frame().frameGeometry().right() + 20 : 0, 0}; }

    static CHelpService& Help() { return *CHelpService::Current(); }
    // The page the help window shows, empty while no help was opened. The window then moves off the
    // screen, where it covers nothing that a later click aims at.
    QUrl OpenedPage() {
        CHelpWindow* window = Help().Window();
        if (!window) return QUrl();
        window->move(0, window->screen()->geometry().bottom() + 100);
        return window->Source();
    }
    static QUrl PageOf(uint32_t helpId) { return CHelpTopics::Url(helpId).value_or(QUrl()); }
    QString StatusText() const { return Frame().MessagePane()->text(); }

    static bool HelpCursorShown() {
        return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WhatsThisCursor;
    }
    // The main window is in its click-for-help mode.
    bool InHelpMode() const { return HelpCursorShown() && StatusText() == "Select item to show help"; }
    // What a user can point at in `window`: every shown widget of it that the program named. Qt's
    // own parts (qt_…) belong to the control they lie in.
    static std::vector<QWidget*> NamedControls(QWidget& window) {
        std::vector<QWidget*> controls;
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            const QString name = widget->objectName();
            if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && widget->isVisible() &&
                widget->window() == &window)
                controls.push_back(widget);
        }
        return controls;
    }
    static void ClickAt(QWidget& widget, QPoint pos = QPoint()) { QTest::mouseClick(&widget, Qt::LeftButton, {}, pos); }
};

}  // namespace tonaro::test
