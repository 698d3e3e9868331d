/*
 * Lets the user pick which Palm Desktop user an install goes to. The constructor fills a combo box
 * from the choice's users and stores each user's ID as the item's data. Execute turns the current
 * ID into that user's install target through the same choice object. Preselect restores an earlier
 * pick by exact, case-sensitive text, and UserName reads back the text shown, which may be the
 * folder label rather than the plain name.
 */
#include "app/install/InstallUserDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/common/ResourceIds.h"
#include "app/common/StringTable.h"
#include "palm/PalmDesktopStandIn.h"

namespace tonaro {

CInstallUserDlg::CInstallUserDlg(const CInstallUserChoice& choice, QWidget* parent)
    : CTonaroDialog(ids::kInstallUserDlg, parent), choice_(choice), users_(new QComboBox(this)) {
    setWindowTitle(LoadStr(TemplateText::kInstallUserTitle));
    auto* label = new QLabel(LoadStr(TemplateText::kUserNameLabel), this);
    label->setBuddy(users_);
    users_->setObjectName(QStringLiteral("userNameCombo"));
    const std::vector<InstallUser> users = choice_.Users();
    // A user folder named like J-Pilot's entry is told apart from it, so the two never look alike.
    const bool jpilot = std::any_of(users.begin(), users.end(), [](const InstallUser& user) {
        return user.id == CPalmDesktopStandIn::kJPilotUserId;
    });
    for (const InstallUser& user : users) {
        const QString name = QString::fromLocal8Bit(user.name);
        // The folder label is used only when J-Pilot's own entry is also listed: another ID
        // carrying J-Pilot's name then gets the label. With no J-Pilot entry, the name shows as it
        // is.
        const bool folderLikeJPilot = jpilot && user.id != CPalmDesktopStandIn::kJPilotUserId &&
                                      user.name == CPalmDesktopStandIn::kJPilotUserName;
        users_->addItem(folderLikeJPilot ? LoadStr(TemplateText::kFolderUserLabel).arg(name) : name,
                        QVariant::fromValue<quint32>(user.id));
    }

    auto* buttons = new QDialogButtonBox(this);
    execute_ = buttons->addButton(LoadStr(TemplateText::kButtonExecute), QDialogButtonBox::AcceptRole);
    execute_->setObjectName(QStringLiteral("executeButton"));
    execute_->setDefault(true);
    // With an empty list, Execute starts disabled.
    execute_->setEnabled(users_->count() > 0);
    QPushButton* cancel = buttons->addButton(LoadStr(TemplateText::kButtonCancel), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CInstallUserDlg::OnExecute);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(users_);
    layout->addStretch(1);
    layout->addWidget(buttons);
    setMinimumSize(Units().Size(163, 71));
}

void CInstallUserDlg::Preselect(const QString& name) {
    const int index = users_->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // An empty name, or one not in the list, changes nothing and leaves the first item current,
    // which is where the combo box's index rests after filling.
    if (!name.isEmpty() && index >= 0) users_->setCurrentIndex(index);
}

QString CInstallUserDlg::UserName() const {
    return users_->currentText();
}

void CInstallUserDlg::OnExecute() {
    // The empty target stays when the list is empty, so Target() then has no install folder.
    target_ = users_->count() > 0 ? choice_.TargetFor(users_->currentData().value<quint32>()) : InstallTarget{};
    accept();
}

}  // namespace tonaro
