#include "app/install/InstallResultDlgs.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/common/ResourceIds.h"
#include "app/common/StringTable.h"
#include "app/install/CentredText.h"
#include "palm/InstallRun.h"

namespace tonaro {

namespace {

QDialogButtonBox* OkButton(QDialog& dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, Qt::Horizontal, &dialog);
    buttons->setCenterButtons(true);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    return buttons;
}

}  // namespace

CInstallDoneDlg::CInstallDoneDlg(const QString& text, QWidget* parent) : CTonaroDialog(ids::kInstallDoneDlg, parent) {
    setWindowTitle(LoadStr(TemplateText::kInstallDoneTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CentredText(text, "doneText", this), 1);
    layout->addWidget(OkButton(*this));
    setMinimumWidth(Units().X(278));
}

CInstallFailedDlg::CInstallFailedDlg(const std::vector<std::string>& failed, QWidget* parent)
    : CTonaroDialog(ids::kInstallFailedDlg, parent) {
    setWindowTitle(LoadStr(kIdsWarning));
    auto* intro = new QLabel(LoadStr(TemplateText::kInstallFailedIntro), this);
    auto* names = new QPlainTextEdit(QString::fromUtf8(FailedListText(failed)), this);
    names->setObjectName(QStringLiteral("failedList"));
    names->setReadOnly(true);
    names->setFrameShadow(QFrame::Sunken);
    names->setLineWrapMode(QPlainTextEdit::NoWrap);
    // OK keeps the focus, so Enter closes the window; a click still selects names to copy.
    names->setFocusPolicy(Qt::ClickFocus);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(names, 1);
    layout->addWidget(OkButton(*this));
    setMinimumSize(Units().Size(186, 162));
}

}  // namespace tonaro
