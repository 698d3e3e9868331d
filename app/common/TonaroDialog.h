#pragma once

#include <QDialog>
#include <cstdint>

#include "app/common/DialogUnits.h"

namespace tonaro {

// A dialog of the program: it knows its dialog number, which names its help topic, takes its help
// keys from the help hook, and lays out its controls in dialog units of its font.
class CTonaroDialog : public QDialog {
    Q_OBJECT

public:
    // Gives a new dialog its help keys. The program's help sets it as it starts, so the dialogs
    // need not know the help and the help may know the dialogs.
    using HelpHook = void (*)(CTonaroDialog& dialog);
    static void SetHelpHook(HelpHook hook);

    CTonaroDialog(int dialogId, QWidget* parent);

    int DialogId() const { return dialogId_; }
    uint32_t HelpId() const;

protected:
    CDialogUnits Units() const { return CDialogUnits(font()); }
    // Fixes the client size in dialog units.
    void SetClientSize(int width, int height);

private:
    int dialogId_;
};

}  // namespace tonaro
