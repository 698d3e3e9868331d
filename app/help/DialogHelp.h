#pragma once

#include <QObject>
#include <memory>

namespace tonaro {

class CHelpMode;
class CTonaroDialog;

// The help of a dialog of the program. F1 opens the dialog's topic. Dialogs with a click-for-help
// mode enter it with Shift+F1: a click inside the dialog then opens the dialog's topic, a click on
// the main window the topic the main window reports there. Hiding the dialog ends the mode.
class CDialogHelp final : public QObject {
    Q_OBJECT

public:
    // Gives `dialog` its help; the dialog owns it.
    static void Attach(CTonaroDialog& dialog);
    ~CDialogHelp() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CDialogHelp(CTonaroDialog& dialog);
    // Handles F1 and Shift+F1 sent to a control of the dialog.
    bool FilterHelpKey(QObject* watched, QEvent* event);

    CTonaroDialog& dialog_;
    std::unique_ptr<CHelpMode> mode_;  // none for a dialog without the click-for-help mode
};

}  // namespace tonaro
