/*
 * Lays out the warning that the Palm Desktop software is missing: the style's critical icon sits
 * beside the message, with OK as the default button. Where kOffersFolder holds, a Choose Folder
 * button ends the dialog with kChooseFolder instead of Accepted. A hint also follows the message,
 * extended with J-Pilot's folder when one is given.
 */
#include "app/install/PalmDesktopMissingDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/common/ResourceIds.h"
#include "app/common/StringTable.h"
#include "app/install/CentredText.h"

namespace tonaro {

CPalmDesktopMissingDlg::CPalmDesktopMissingDlg(QWidget* parent, const QString& jpilotFolder)
    : CTonaroDialog(ids::kPalmDesktopMissingDlg, parent) {
    setWindowTitle(LoadStr(kIdsWarning));
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("stopIcon"));
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(side, side));
    // Styles may return a negative spacing to leave it to the layout; that counts as zero here.
    const int spacing = std::max(0, style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, this));
    QLabel* text = CentredText(LoadStr(TemplateText::kPalmDesktopMissingText), "missingText", this, side + spacing);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, Qt::Horizontal, this);
    buttons->setCenterButtons(true);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    if (kOffersFolder) {
        QPushButton* choose =
            buttons->addButton(LoadStr(TemplateText::kButtonChooseFolder), QDialogButtonBox::ActionRole);
        choose->setObjectName(QStringLiteral("chooseFolderButton"));
        // done(kChooseFolder) closes the dialog with 2 as its result, which the caller can tell
        // apart from Accepted (1) and Rejected (0).
        connect(choose, &QPushButton::clicked, this, [this] { done(kChooseFolder); });
    }

    auto* texts = new QVBoxLayout;
    texts->addWidget(text);
    if (kOffersFolder) {
        QString hint = LoadStr(TemplateText::kPalmDesktopChooseHint);
        if (!jpilotFolder.isEmpty())
            hint += QStringLiteral("\n\n") + LoadStr(TemplateText::kPalmDesktopJPilotHint).arg(jpilotFolder);
        auto* hintText = new QLabel(hint, this);
        hintText->setObjectName(QStringLiteral("hintText"));
        hintText->setTextFormat(Qt::PlainText);
        hintText->setWordWrap(true);
        texts->addWidget(hintText);
    }
    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    setMinimumWidth(Units().X(276));
}

}  // namespace tonaro
