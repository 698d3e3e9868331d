#pragma once

class QMainWindow;

namespace tonaro {

// What the help needs from the main window. The window's help hit test (CMainWindowHitTest) works on
// the frame itself; the status bar's message pane belongs to the window.
class CHelpHost {
public:
    virtual QMainWindow& Frame() = 0;
    // Number of the string in the status bar's message pane; 0 when it shows none.
    virtual int StatusMessage() const = 0;
    virtual void SetStatusMessage(int stringId) = 0;

protected:
    ~CHelpHost() = default;
};

}  // namespace tonaro
