#pragma once

#include <QPointer>
#include <QString>
#include <optional>

#include "app/common/DisabledWindow.h"
#include "app/common/ProgressDlg.h"
#include "audio/ProgressState.h"

namespace tonaro {

// One long operation behind its progress window: the main window is disabled, the window is shown
// with `title`, and the progress session moves its bar over the full range and holds its Cancel.
// On leaving, the session ends, the main window is enabled again and brought to the front, and the
// progress window goes, however the operation ends.
class CProgressWindowSession {
public:
    CProgressWindowSession(QWidget* mainWindow, const QString& title);
    ~CProgressWindowSession();
    CProgressWindowSession(const CProgressWindowSession&) = delete;
    CProgressWindowSession& operator=(const CProgressWindowSession&) = delete;

    CProgressDlg& Dialog() { return dialog_; }

private:
    QPointer<QWidget> mainWindow_;
    CProgressDlg dialog_;
    std::optional<CDisabledWindow> disabled_;
    std::optional<CProgressSession> progress_;
};

}  // namespace tonaro
