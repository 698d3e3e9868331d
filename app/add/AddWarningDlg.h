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

// The files that cannot be read, each with its reason: 13 lines, or 12 and "...".
QString ArrangeUnreadableText(const QStringList& unreadable);

// "Warning": the files of one batch that could not be added. OK or Esc closes it. Files that
// cannot be read, .PDB files that are not sound databases and sounds below the lowest rate, each
// with its reason, follow the two columns in a group of their own; without unsupported or listed
// files, the columns are hidden.
class CAddWarningDlg final : public CTonaroDialog {
    Q_OBJECT

public:
    CAddWarningDlg(const QStringList& unsupported, const QStringList& duplicates, QWidget* parent,
                   const QStringList& unreadable = {}, const QStringList& refused = {},
                   const QStringList& rateTooLow = {});
};

}  // namespace tonaro
