/*
 * Builds the two windows that close an install run. The completion window shows a centred sentence
 * and, optionally, a folder line. The failure window shows an optional summary, a heading and a
 * read-only list of the failed entries. Both take their words ready-made from the text structs, so
 * the constructors only lay them out. Both end in a single centred OK made by one shared helper.
 */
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

// Gives OK the object name "okButton" in both windows and ties the box's accepted signal to the
// dialog's accept, so the window closes with the Accepted result.
QDialogButtonBox* OkButton(QDialog& dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, Qt::Horizontal, &dialog);
    buttons->setCenterButtons(true);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    return buttons;
}

}  // namespace

CInstallDoneDlg::CInstallDoneDlg(const InstallDoneText& text, QWidget* parent)
    : CTonaroDialog(ids::kInstallDoneDlg, parent) {
    setWindowTitle(text.title);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CentredText(text.text, "doneText", this), 1);
    // An empty folderText adds no line, so the done sentence stands alone when it already names
    // the folder.
    if (!text.folderText.isEmpty()) layout->addWidget(CentredText(text.folderText, "folderText", this));
    layout->addWidget(OkButton(*this));
    setMinimumWidth(Units().X(278));
}

CInstallFailedDlg::CInstallFailedDlg(const InstallFailedText& text, QWidget* parent)
    : CTonaroDialog(ids::kInstallFailedDlg, parent) {
    setWindowTitle(text.title);
    auto* layout = new QVBoxLayout(this);
    if (!text.summary.isEmpty()) {
        auto* summary = new QLabel(text.summary, this);
        summary->setObjectName(QStringLiteral("summaryText"));
        summary->setTextFormat(Qt::PlainText);
        summary->setWordWrap(true);
        layout->addWidget(summary);
    }
    auto* intro = new QLabel(text.intro, this);
    intro->setObjectName(QStringLiteral("failedIntro"));
    // FailedListText joins the lines into one UTF-8 text. With NoWrap below, each "name — reason"
    // stays on one line and the box scrolls sideways instead.
    auto* names = new QPlainTextEdit(QString::fromUtf8(FailedListText(text.lines)), this);
    names->setObjectName(QStringLiteral("failedList"));
    names->setAccessibleName(text.intro);
    names->setReadOnly(true);
    names->setFrameShadow(QFrame::Sunken);
    names->setLineWrapMode(QPlainTextEdit::NoWrap);
    // OK keeps the focus, so Enter closes the window; a click still selects names to copy.
    names->setFocusPolicy(Qt::ClickFocus);
    layout->addWidget(intro);
    layout->addWidget(names, 1);
    layout->addWidget(OkButton(*this));
    setMinimumSize(Units().Size(186, 162));
}

}  // namespace tonaro
