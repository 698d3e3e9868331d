#pragma once

#include <QPointer>
#include <QString>
#include <optional>

#include "app/common/DisabledWindow.h"
#include "app/common/ProgressDlg.h"

namespace tonaro {

// One long operation behind its progress window: the main window is disabled, the window is shown
// with `title`, and the shared progress state moves its bar from 0 to 65535 and holds its Cancel.
// On leaving, the state ends, the main window is enabled again and brought to the front, and the
// progress window goes, however the operation ends.
class CProgressSession {
public:
    static constexpr int32_t kProgressTop = 65535;

    CProgressSession(QWidget* mainWindow, const QString& title);
    ~CProgressSession();
    CProgressSession(const CProgressSession&) = delete;
    CProgressSession& operator=(const CProgressSession&) = delete;

    CProgressDlg& Dialog() { return dialog_; }

private:
    QPointer<QWidget> mainWindow_;
    CProgressDlg dialog_;
    std::optional<CDisabledWindow> disabled_;
};

}  // namespace tonaro
