#pragma once

#include <QDialog>
#include <cstdint>

#include "app/common/DialogUnits.h"

namespace tonaro {

// A dialog of the program: it knows its dialog number, which names its help topic, answers F1 and
// Shift+F1 (CDialogHelp), and lays out its controls in dialog units of its font.
class CTonaroDialog : public QDialog {
    Q_OBJECT

public:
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
