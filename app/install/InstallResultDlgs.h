#pragma once

#include <string>
#include <vector>

#include "app/common/TonaroDialog.h"

namespace tonaro {

// What the completion window says: its title, the sentence on where the databases go, and the
// folder they were written to when that sentence does not name it.
struct InstallDoneText {
    QString title;
    QString text;
    QString folderText;  // empty: no line of its own
};

// What the failure window says: its title, how many entries went where (empty when none did and
// the folder line says so), the heading and one line for each failed entry, "name — reason".
struct InstallFailedText {
    QString title;
    QString summary;
    QString intro;
    std::vector<std::string> lines;
};

// "Installation completed" (or the save's own title): one centred sentence on where the databases
// went, the folder written to, and OK.
class CInstallDoneDlg final : public CTonaroDialog {
    Q_OBJECT

public:
    CInstallDoneDlg(const InstallDoneText& text, QWidget* parent);
};

// "Warning" (or the title of a partial or failed save): how many entries went where, the entries
// that could not be queued with their reasons, twelve and "..." when there are more than
// thirteen, and OK. One window tells the whole result of a run that wrote some entries.
class CInstallFailedDlg final : public CTonaroDialog {
    Q_OBJECT

public:
    CInstallFailedDlg(const InstallFailedText& text, QWidget* parent);
};

}  // namespace tonaro
