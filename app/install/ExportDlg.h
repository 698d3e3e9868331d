#pragma once

#include "app/common/TonaroDialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tonaro {

// "Export": the folder that the selected entries are written to, typed or chosen with Browse...,
// and whether WAVE entries are written as plain 16-bit PCM instead of their IMA ADPCM. Export is
// available once a folder is named.
class CExportDlg final : public CTonaroDialog {
    Q_OBJECT

public:
    CExportDlg(const QString& folder, QWidget* parent);

    QString Folder() const;
    bool Pcm() const;

private:
    void OnBrowse();

    QLineEdit* folder_;
    QCheckBox* pcm_;
    QPushButton* export_;
};

}  // namespace tonaro
