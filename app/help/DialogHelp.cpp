/*
 * Gives each program dialog F1 help and, for the dialogs in kHelpModeDialogs, a Shift+F1
 * click-for-help mode. Attach creates a CDialogHelp whose QObject parent is the dialog, so the
 * dialog's destruction deletes it. The helper always filters the dialog's own events. While the
 * dialog is shown it also filters the whole application, because keys reach the focused control
 * and not the dialog. Hiding the dialog removes that filter and ends any mode. Each key is seen
 * twice: its ShortcutOverride is accepted so no shortcut takes F1, then its KeyPress shows the
 * topic or enters the mode.
 */
#include "app/help/DialogHelp.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <iterator>

#include "app/common/ResourceIds.h"
#include "app/common/TonaroDialog.h"
#include "app/help/HelpMode.h"
#include "app/help/HelpService.h"

namespace tonaro {

namespace {

using namespace ids;

// Dialogs with the click-for-help mode; the progress dialog has none.
constexpr int kHelpModeDialogs[] = {
    kAboutDlg,  kAddWarningDlg, kInstallUserDlg, kInstallDoneDlg, kInstallFailedDlg, kPalmDesktopMissingDlg,
    kVolumeDlg, kSampleRateDlg, kExportDlg,
};

// A dialog id that is not listed gets plain F1 help and no CHelpMode.
bool HasHelpMode(int dialogId) {
    return std::find(std::begin(kHelpModeDialogs), std::end(kHelpModeDialogs), dialogId) != std::end(kHelpModeDialogs);
}

}  // namespace

void CDialogHelp::Attach(CTonaroDialog& dialog) {
    // The pointer is dropped because the new object is owned by `dialog` through its QObject
    // parent.
    new CDialogHelp(dialog);
}

CDialogHelp::CDialogHelp(CTonaroDialog& dialog) : QObject(&dialog), dialog_(dialog) {
    if (HasHelpMode(dialog.DialogId())) {
        mode_ = std::make_unique<CHelpMode>(
            dialog,
            [this](QPoint point) -> std::optional<uint32_t> {
                // A click anywhere on the dialog's frame, title bar included, opens the dialog's
                // own topic. Otherwise the main window is asked, and with no current service there
                // is no topic, so the mode ends without help.
                if (dialog_.frameGeometry().contains(point)) return dialog_.HelpId();
                const CHelpService* help = CHelpService::Current();
                return help ? help->MainWindowTopicAt(point) : std::nullopt;
            },
            [this] { return dialog_.HelpId(); });
    }
    dialog.installEventFilter(this);
}

CDialogHelp::~CDialogHelp() {
    // Covers a dialog destroyed while still shown, when the application-wide filter from Show is
    // still installed.
    qApp->removeEventFilter(this);
}

bool CDialogHelp::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
            // Keys go to the focused control; the application hands them over first.
            if (watched == &dialog_) qApp->installEventFilter(this);
            return false;
        case QEvent::Hide:
            if (watched == &dialog_) {
                qApp->removeEventFilter(this);
                if (mode_) mode_->Leave();
            }
            return false;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            return FilterHelpKey(watched, event);
        default:
            return false;
    }
}

bool CDialogHelp::FilterHelpKey(QObject* watched, QEvent* event) {
    const auto* target = qobject_cast<QWidget*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    // The application filter also sees keys meant for other windows; only F1 on a widget of this
    // dialog is handled, and everything else passes through.
    if (!target || target->window() != &dialog_ || key->key() != Qt::Key_F1) return false;
    const Qt::KeyboardModifiers modifiers = HelpKeyModifiers(*key);
    const bool enterMode = mode_ && modifiers == Qt::ShiftModifier;
    // Shift+F1 on a dialog without the mode, and F1 with Ctrl or Alt, are left to other handlers.
    if (!enterMode && modifiers != Qt::NoModifier) return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // The key is ours, not a shortcut's.
        event->accept();
    } else if (enterMode) {
        mode_->Enter();
    } else {
        CHelpService::ShowCurrent(dialog_.HelpId());
    }
    return true;
}

}  // namespace tonaro
