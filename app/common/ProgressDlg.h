#pragma once

#include <QElapsedTimer>
#include <cstdint>

#include "app/common/TonaroDialog.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tonaro {

// The small modeless window of a long operation: its bar, the file being worked on and Cancel.
// The flow that owns it lets it handle waiting events between its steps (PumpMessages); the
// progress state moves the bar through PositionCallback. Enter and Esc do nothing, and the close
// box only hides the window: the operation runs on.
class CProgressDlg final : public CTonaroDialog {
    Q_OBJECT

public:
    // A top-level window of its own that stays in front of `owner`, so that it stays enabled
    // while the flow disables its owner.
    CProgressDlg(int32_t low, int32_t high, QWidget* owner);

    // Shows the window with `title`, centred on its owner.
    void Create(const QString& title);
    // Handles the events waiting now; false once the user cancelled.
    bool PumpMessages();
    void SetCurrentText(const QString& text);
    bool IsCancelled() const { return cancelled_; }
    int32_t Position() const;

    // The progress state's callback; `target` is the dialog.
    static void PositionCallback(int kind, void* target, int32_t value);

Q_SIGNALS:
    void currentTextChanged(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override {}

private:
    void OnCancel();
    void SetPosition(int32_t value);

    QWidget* owner_;
    bool cancelled_ = false;
    QProgressBar* bar_;
    QLabel* current_;
    QPushButton* cancel_;
    QElapsedTimer sinceEvents_;
};

}  // namespace tonaro
