#pragma once

#include "app/common/TonaroDialog.h"

namespace tonaro {

// "Tonaro 2 Version Information": the program icon, its name and version, and OK.
class CAboutDlg final : public CTonaroDialog {
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent);
};

}  // namespace tonaro
