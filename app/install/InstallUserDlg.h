#pragma once

#include "app/common/TonaroDialog.h"
#include "palm/InstallTarget.h"
#include "palm/InstallUserChoice.h"

class QComboBox;
class QPushButton;

namespace tonaro {

// "Starting Installation": the users of the Palm Desktop libraries in their order. Execute, which
// is available only when there is a user, takes the chosen user's target from the libraries.
class CInstallUserDlg final : public CTonaroDialog {
    Q_OBJECT

public:
    // `choice` must outlive the dialog.
    CInstallUserDlg(const CInstallUserChoice& choice, QWidget* parent);

    // After Execute: the chosen user's name, install folder, ID and install mask; the empty target
    // (no install folder) when there was no user or no install conduit takes databases.
    const InstallTarget& Target() const { return target_; }
    // Chooses the user of this name when there is one, so the last choice is offered again.
    void Preselect(const QString& name);
    // The name of the user shown in the list; empty when there is none.
    QString UserName() const;

private:
    void OnExecute();

    const CInstallUserChoice& choice_;
    QComboBox* users_;
    QPushButton* execute_;
    InstallTarget target_;
};

}  // namespace tonaro
