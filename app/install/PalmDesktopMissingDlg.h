#pragma once

#include "app/common/TonaroDialog.h"

namespace tonaro {

// "Warning" with the stop icon: the Palm Desktop software is required. Where a folder stands in
// for it, the dialog also offers to choose that folder, says what that folder is, and points to
// J-Pilot where it is installed.
class CPalmDesktopMissingDlg final : public CTonaroDialog {
    Q_OBJECT

public:
    // The result when the user chose to pick the Palm Desktop folder.
    static constexpr int kChooseFolder = 2;
    // Whether the Palm Desktop libraries are served from a folder the user may choose.
    static constexpr bool kOffersFolder =
#ifdef Q_OS_WIN
        false;
#else
        true;
#endif

    // `jpilotFolder`: where J-Pilot, installed but not yet started, will make its folder; the
    // dialog then says so. Empty: J-Pilot goes unmentioned.
    explicit CPalmDesktopMissingDlg(QWidget* parent, const QString& jpilotFolder = {});
};

}  // namespace tonaro
