#pragma once

#include <QPoint>
#include <cstdint>
#include <memory>
#include <optional>

namespace tonaro {

class CHelpHost;
class CHelpWindow;

// Opens help topics in the program's one help window. The object that the main window keeps is
// the current one, through which dialogs reach the help and the main window.
class CHelpService {
public:
    // `host` is the main window.
    explicit CHelpService(CHelpHost& host);
    ~CHelpService();
    CHelpService(const CHelpService&) = delete;
    CHelpService& operator=(const CHelpService&) = delete;

    static CHelpService* Current();
    // Opens the topic through the current service; nothing without one.
    static void ShowCurrent(uint32_t helpId);
    CHelpHost& Host() const { return host_; }

    // Opens the page of `helpId`. The maximize box of a maximized main window is its restore box.
    void ShowTopic(uint32_t helpId);
    void ShowContents();
    // The topic that the main window reports at a global point; none when it is not there.
    std::optional<uint32_t> MainWindowTopicAt(QPoint point) const;
    // The help window once a page was opened; none before.
    CHelpWindow* Window() const { return window_.get(); }

private:
    CHelpWindow& OpenWindow();

    CHelpHost& host_;
    std::unique_ptr<CHelpWindow> window_;
};

}  // namespace tonaro
