/*
 * Routes message boxes, file dialogs and the program's dialogs either to real Qt windows or, in
 * test mode, to queued answers and records, all kept in one static SeamState. Each call holds a
 * CIdleGate::Step for its whole duration, so the gate reports busy while any modal window or test
 * answer runs. File and folder dialogs record their start folder in both modes. Reset empties the
 * queues and records but keeps the mode.
 */
#include "app/common/ModalSeams.h"

#include <QFileDialog>
#include <QMessageBox>

#include "app/common/IdleGate.h"

namespace tonaro {

namespace {

// Process-wide; each queue is used front first, in the order the dialogs are opened.
struct SeamState {
    bool testMode = false;
    std::deque<QStringList> openFileNames;
    std::deque<QString> directories;
    std::deque<CModalSeams::DialogAnswer> dialogAnswers;
    std::vector<CModalSeams::MessageShown> messages;
    QStringList unanswered;
    QString lastFolder;
};

SeamState& State() {
    static SeamState state;
    return state;
}

QMessageBox::Icon BoxIcon(CModalSeams::Icon icon) {
    switch (icon) {
        case CModalSeams::Icon::Information:
            return QMessageBox::Information;
        case CModalSeams::Icon::Warning:
            return QMessageBox::Warning;
        case CModalSeams::Icon::Error:
            return QMessageBox::Critical;
        case CModalSeams::Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// Removes and returns the oldest queued answer, or `none` when the queue is empty, so an
// unanswered file dialog acts as cancelled.
template <typename T>
T TakeFront(std::deque<T>& queue, T none) {
    if (queue.empty()) return none;
    T front = std::move(queue.front());
    queue.pop_front();
    return front;
}

}  // namespace

void CModalSeams::ShowMessage(QWidget* owner, Icon icon, const QString& caption, const QString& text) {
    // Taken before the branch, so a recorded message counts as busy just as a shown one does.
    const CIdleGate::Step modal;
    if (State().testMode) {
        State().messages.push_back({icon, caption, text});
        return;
    }
    QMessageBox box(BoxIcon(icon), caption, text, QMessageBox::Ok, owner);
    box.exec();
}

QStringList CModalSeams::GetOpenFileNames(QWidget* owner, const QString& folder, const QString& filter) {
    const CIdleGate::Step modal;
    // Recorded before the test branch, so tests can check the start folder.
    State().lastFolder = folder;
    if (State().testMode) return TakeFront(State().openFileNames, QStringList());
    return QFileDialog::getOpenFileNames(owner, QString(), folder, filter);
}

QString CModalSeams::GetExistingDirectory(QWidget* owner, const QString& caption, const QString& folder) {
    const CIdleGate::Step modal;
    State().lastFolder = folder;
    if (State().testMode) return TakeFront(State().directories, QString());
    return QFileDialog::getExistingDirectory(owner, caption, folder);
}

int CModalSeams::RunDialog(QDialog& dialog) {
    const CIdleGate::Step modal;
    if (!State().testMode) return dialog.exec();
    // An empty function when nothing is queued: the dialog's title is recorded and the dialog is
    // rejected.
    DialogAnswer answer = TakeFront(State().dialogAnswers, DialogAnswer());
    if (!answer) {
        State().unanswered.push_back(dialog.windowTitle());
        return QDialog::Rejected;
    }
    // Shown first so the answer works on a visible, laid-out dialog; hidden again afterwards, and
    // the answer's value is the result.
    dialog.show();
    const int result = answer(dialog);
    dialog.hide();
    return result;
}

void CModalSeams::SetTestMode(bool on) {
    State().testMode = on;
}
bool CModalSeams::InTestMode() {
    return State().testMode;
}
void CModalSeams::QueueOpenFileNames(const QStringList& paths) {
    State().openFileNames.push_back(paths);
}
void CModalSeams::QueueDirectory(const QString& folder) {
    State().directories.push_back(folder);
}
void CModalSeams::QueueDialogAnswer(DialogAnswer answer) {
    State().dialogAnswers.push_back(std::move(answer));
}
const std::vector<CModalSeams::MessageShown>& CModalSeams::MessagesShown() {
    return State().messages;
}
const QStringList& CModalSeams::UnansweredDialogs() {
    return State().unanswered;
}
const QString& CModalSeams::LastDialogFolder() {
    return State().lastFolder;
}

void CModalSeams::Reset() {
    const bool testMode = State().testMode;
    // Everything is cleared except the mode, which survives Reset.
    State() = SeamState();
    State().testMode = testMode;
}

}  // namespace tonaro
