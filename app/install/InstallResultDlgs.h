#pragma once

#include <string>
#include <vector>

#include "app/common/TonaroDialog.h"

namespace tonaro {

// "Installation completed": one centred sentence on where the databases went, and OK.
class CInstallDoneDlg final : public CTonaroDialog {
    Q_OBJECT

public:
    CInstallDoneDlg(const QString& text, QWidget* parent);
};

// "Warning": the names of the entries that could not be queued, twelve and "..." when there are
// more than thirteen, and OK.
class CInstallFailedDlg final : public CTonaroDialog {
    Q_OBJECT

public:
    CInstallFailedDlg(const std::vector<std::string>& failed, QWidget* parent);
};

}  // namespace tonaro
