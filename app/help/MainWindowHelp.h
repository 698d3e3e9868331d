#pragma once

#include <memory>

#include "app/help/HelpService.h"

namespace tonaro {

class CHelpHost;
class CHelpMode;

// The main window's help commands: Help... opens the contents, F1 the topic of the focused control,
// and Shift+F1 the click-for-help mode, in which a click opens the topic of the part clicked. It
// keeps the program's help service, which the dialogs reach as the current one.
class CMainWindowHelp {
public:
    explicit CMainWindowHelp(CHelpHost& host);
    ~CMainWindowHelp();

    void ShowContents();
    void ShowFocusTopic();
    void EnterMode();
    bool InHelpMode() const;

private:
    uint32_t FocusTopic() const;

    CHelpHost& host_;
    CHelpService service_;
    std::unique_ptr<CHelpMode> mode_;  // made at the first Shift+F1, when the window is complete
};

}  // namespace tonaro
