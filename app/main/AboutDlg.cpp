/*
 * Builds the version dialog: the program icon beside the version text in one row, with an OK
 * button below that accepts the dialog.
 */
#include "app/main/AboutDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/common/ResourceIds.h"
#include "app/common/StringTable.h"

namespace tonaro {

CAboutDlg::CAboutDlg(QWidget* parent) : CTonaroDialog(ids::kAboutDlg, parent) {
    setWindowTitle(LoadStr(TemplateText::kAboutTitle));
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("programIcon"));
    const int side = Units().Y(20);
    icon->setPixmap(QIcon(QStringLiteral(":/icons/tonaro2.svg")).pixmap(side, side));
    // Major and minor version joined by a dot, for example 2.1 for major 2 and minor 1. It fills
    // the %1 of the about text.
    const QString version = QStringLiteral("%1.%2").arg(TONARO_VERSION_MAJOR).arg(TONARO_VERSION_MINOR);
    auto* text = new QLabel(LoadStr(TemplateText::kAboutText).arg(version), this);
    text->setObjectName(QStringLiteral("versionText"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addSpacing(Units().X(8));
    // Stretch factor 1 gives the text all the spare width, so the icon keeps its pixmap size.
    row->addWidget(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    setMinimumWidth(Units().X(180));
}

}  // namespace tonaro
