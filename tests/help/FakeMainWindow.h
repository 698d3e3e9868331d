/*
 * Stands in for the program's main window in help tests: it builds the named controls at fixed
 * places, a list with a hidden in-place editor, a status bar label and the three help commands. It
 * implements CHelpHost, so the CMainWindowHelp it owns can reach the frame and read and set the
 * status message by string id. F1, Shift+F1 and the Help menu item are routed to that helper's
 * focus topic, click-for-help mode and contents. Tests read the status text, the controls by
 * object name, the name editor and the helper through its accessors.
 */
#pragma once

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>

#include "app/common/StringTable.h"
#include "app/help/HelpHost.h"
#include "app/help/MainWindowHelp.h"

namespace tonaro::test {

// A main window laid out like the program's, with its controls' object names, its status bar and
// its help commands wired as the program wires them.
class CFakeMainWindow final : public QMainWindow, public CHelpHost {
public:
    // One control: its object name, its place within the central view, and whether it starts
    // enabled.
    struct ControlPlace {
        const char* objectName;
        QRect geometry;
        bool enabled;
    };
    // The list on the left, the buttons and the time label on the right; most buttons start disabled.
    static constexpr ControlPlace kControls[] = {
        {"audioList", {0, 0, 300, 250}, true},           {"addButton", {310, 0, 100, 22}, true},
        {"deleteButton", {310, 25, 100, 22}, false},     {"renameButton", {310, 50, 100, 22}, false},
        {"adjustRateButton", {310, 75, 100, 22}, false}, {"adjustVolumeButton", {310, 100, 100, 22}, false},
        {"playButton", {310, 130, 100, 22}, false},      {"stopButton", {310, 155, 100, 22}, false},
        {"timeLabel", {310, 185, 60, 16}, true},         {"installButton", {310, 210, 100, 40}, false},
    };

    // initialMessage is a string-table id, shown as soon as the status label exists.
    explicit CFakeMainWindow(int initialMessage = kIdsIdleMessage) : statusMessage_(initialMessage) {
        setObjectName(QStringLiteral("mainFrame"));
        auto* view = new QWidget(this);
        view->setObjectName(QStringLiteral("view"));
        setCentralWidget(view);
        for (const ControlPlace& control : kControls) {
            QWidget* widget = MakeControl(control.objectName, view);
            widget->setGeometry(control.geometry);
            widget->setEnabled(control.enabled);
        }
        // The list is found through the object name given in the loop, so it exists only as long
        // as kControls keeps "audioList".
        auto* list = view->findChild<QListWidget*>(QStringLiteral("audioList"));
        list->addItem(QStringLiteral("Tune"));
        // As a child of the list's viewport, the editor lies over the first item and stays hidden
        // until a test shows it.
        nameEditor_ = new QLineEdit(list->viewport());  // as the list's in-place name editor
        nameEditor_->setGeometry(2, 2, 120, 20);
        nameEditor_->hide();

        // message_ is assigned inside the call. With stretch 1 the label fills the status bar, and
        // SetStatusMessage below needs it to exist already.
        statusBar()->addWidget(message_ = new QLabel(this), 1);
        message_->setObjectName(QStringLiteral("statusMessage"));
        SetStatusMessage(statusMessage_);

        QMenu* helpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
        QAction* contents = helpMenu->addAction(QStringLiteral("&Help..."));
        connect(contents, &QAction::triggered, this, [this] { help_.ShowContents(); });
        // The shortcuts are window actions outside any menu, so F1 and Shift+F1 work while the
        // window is active.
        QAction* help = AddAccelerator(QKeySequence(Qt::Key_F1));
        connect(help, &QAction::triggered, this, [this] { help_.ShowFocusTopic(); });
        QAction* contextHelp = AddAccelerator(QKeySequence(Qt::SHIFT | Qt::Key_F1));
        connect(contextHelp, &QAction::triggered, this, [this] { help_.EnterMode(); });
        resize(420, 320);
    }

    QMainWindow& Frame() override { return *this; }
    int StatusMessage() const override { return statusMessage_; }
    // Keeps the id, so StatusMessage reports what was set, and shows the matching text from the
    // string table.
    void SetStatusMessage(int stringId) override {
        statusMessage_ = stringId;
        message_->setText(LoadStr(stringId));
    }

    QString StatusText() const { return message_->text(); }
    QWidget* Control(const char* objectName) const { return findChild<QWidget*>(QLatin1String(objectName)); }
    QLineEdit* NameEditor() const { return nameEditor_; }
    CMainWindowHelp& Help() { return help_; }

private:
    // "audioList" becomes a list and "timeLabel" a label reading 00:00; every other name becomes a
    // push button captioned with that name.
    static QWidget* MakeControl(const QString& name, QWidget* view) {
        QWidget* widget = nullptr;
        if (name == QLatin1String("audioList")) {
            widget = new QListWidget(view);
        } else if (name == QLatin1String("timeLabel")) {
            widget = new QLabel(QStringLiteral("00:00"), view);
        } else {
            widget = new QPushButton(name, view);
        }
        widget->setObjectName(name);
        return widget;
    }

    QAction* AddAccelerator(const QKeySequence& key) {
        auto* action = new QAction(this);
        action->setShortcut(key);
        addAction(action);
        return action;
    }

    int statusMessage_;
    QLabel* message_ = nullptr;
    QLineEdit* nameEditor_ = nullptr;
    // Declared last, so it is built after every other member of this class.
    CMainWindowHelp help_{*this};
};

}  // namespace tonaro::test
