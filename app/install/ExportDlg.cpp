/*
 * Builds the export dialog and turns its typed folder into an absolute path. The Export button is
 * enabled only while the folder field holds more than spaces; this is checked once at start and
 * again on every edit. Folder trims the text, expands a leading ~, resolves the result against the
 * current directory and cleans it. Browse starts from that path and writes the chosen folder back
 * with native separators.
 */
#include "app/install/ExportDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/common/ModalSeams.h"
#include "app/common/ResourceIds.h"
#include "app/common/StringTable.h"

namespace tonaro {

CExportDlg::CExportDlg(const QString& folder, QWidget* parent)
    : CTonaroDialog(ids::kExportDlg, parent),
      folder_(new QLineEdit(QDir::toNativeSeparators(folder), this)),
      pcm_(new QCheckBox(LoadStr(TemplateText::kExportPcm), this)) {
    setWindowTitle(LoadStr(TemplateText::kExportTitle));
    auto* label = new QLabel(LoadStr(TemplateText::kExportFolderLabel), this);
    label->setBuddy(folder_);
    folder_->setObjectName(QStringLiteral("folderEdit"));
    auto* browse = new QPushButton(LoadStr(TemplateText::kButtonBrowse), this);
    browse->setObjectName(QStringLiteral("browseButton"));
    // Browse is not auto-default, so Enter in the folder field triggers Export, the default
    // button, and not Browse.
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &CExportDlg::OnBrowse);
    pcm_->setObjectName(QStringLiteral("pcmCheck"));

    auto* buttons = new QDialogButtonBox(this);
    export_ = buttons->addButton(LoadStr(TemplateText::kButtonExport), QDialogButtonBox::AcceptRole);
    export_->setObjectName(QStringLiteral("exportButton"));
    export_->setDefault(true);
    QPushButton* cancel = buttons->addButton(LoadStr(TemplateText::kButtonCancel), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    const auto named = [this] { export_->setEnabled(!folder_->text().trimmed().isEmpty()); };
    connect(folder_, &QLineEdit::textChanged, this, named);
    // Run once now so that a dialog opened with an empty folder starts with Export disabled.
    named();

    auto* grid = new QGridLayout;
    grid->addWidget(label, 0, 0);
    grid->addWidget(folder_, 0, 1);
    grid->addWidget(browse, 0, 2);
    grid->addWidget(pcm_, 1, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(buttons);
    setMinimumWidth(Units().X(257));
}

QString CExportDlg::Folder() const {
    QString folder = QDir::fromNativeSeparators(folder_->text().trimmed());
    // Only ~ alone or a leading ~/ is expanded; ~name stays literal. For example, ~/Music becomes
    // the home path followed by /Music.
    if (folder == QLatin1String("~") || folder.startsWith(QLatin1String("~/"))) folder.replace(0, 1, QDir::homePath());
    // An empty field stays empty instead of becoming the current directory. A relative name such
    // as out is joined to the current directory, and cleanPath removes . and .. parts.
    return folder.isEmpty() ? folder : QDir::cleanPath(QDir::current().absoluteFilePath(folder));
}

bool CExportDlg::Pcm() const {
    return pcm_->isChecked();
}

void CExportDlg::OnBrowse() {
    const QString chosen =
        CModalSeams::GetExistingDirectory(this, LoadStr(TemplateText::kExportFolderCaption), Folder());
    // A cancelled chooser returns an empty string and leaves the field unchanged.
    if (!chosen.isEmpty()) folder_->setText(QDir::toNativeSeparators(chosen));
}

}  // namespace tonaro
