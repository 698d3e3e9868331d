#pragma once

#include <QStringList>

#include "app/common/TonaroDialog.h"

class QLabel;

namespace tonaro {

// What the two columns of the warnings dialog show for the files that could not be added.
struct WarningColumns {
    QString leftHeading;
    QString leftText;
    QString rightHeading;  // empty: the heading is hidden and the names flow over both columns
    QString rightText;
};

// The unsupported files with their heading on the left and the files already listed on the
// right; with one kind only, its names flow over both columns. A column holds 13 names, or 12
// and "..." when more are left; every name ends with a line break.
WarningColumns ArrangeWarningColumns(const QStringList& unsupported, const QStringList& duplicates);

// "Warning": the files of one batch that could not be added. OK or Esc closes it.
class CAddWarningDlg final : public CTonaroDialog {
    Q_OBJECT

public:
    CAddWarningDlg(const QStringList& unsupported, const QStringList& duplicates, QWidget* parent);
};

}  // namespace tonaro
