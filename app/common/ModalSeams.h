#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

class QWidget;

namespace tonaro {

// Every modal window of the program opens through here, so that a test can answer it in advance
// and no test waits in a modal loop. Outside test mode each call shows the real window. While one
// is open, the idle gate holds back work that would start inside its loop.
class CModalSeams {
public:
    enum class Icon { None, Information, Warning, Error };
    struct MessageShown {
        Icon icon;
        QString caption;
        QString text;
    };
    // Answers a dialog of ours: it gets the dialog shown and set up, may work its controls, and
    // returns the dialog's result (QDialog::Accepted or Rejected).
    using DialogAnswer = std::function<int(QDialog&)>;

    // A message box with an OK button, modal to `owner`.
    static void ShowMessage(QWidget* owner, Icon icon, const QString& caption, const QString& text);
    // The open-file dialog with multiple selection; the chosen paths, none when cancelled.
    static QStringList GetOpenFileNames(QWidget* owner, const QString& folder, const QString& filter);
    // A folder chooser; empty when cancelled.
    static QString GetExistingDirectory(QWidget* owner, const QString& caption, const QString& folder);
    // Runs a dialog of ours modally; its result.
    static int RunDialog(QDialog& dialog);

    // Test mode: message boxes are recorded instead of shown, file dialogs and dialogs take the
    // answers queued for them, and one without an answer is recorded and cancelled.
    static void SetTestMode(bool on);
    static bool InTestMode();
    static void QueueOpenFileNames(const QStringList& paths);
    static void QueueDirectory(const QString& folder);
    static void QueueDialogAnswer(DialogAnswer answer);
    static const std::vector<MessageShown>& MessagesShown();
    // Window titles of dialogs that were run without a queued answer.
    static const QStringList& UnansweredDialogs();
    // The folder the last file or folder dialog was asked to start in.
    static const QString& LastDialogFolder();
    static void Reset();
};

}  // namespace tonaro
