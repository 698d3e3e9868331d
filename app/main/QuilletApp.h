#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace tonaro {

class CInstanceServer;
class CMainFrame;
class CPreviewPlayer;

// What start-up takes from outside; tests give their own device or library.
struct AppEnvironment {
    // The preview player with its audio device and synthesizer binding; null for the defaults.
    std::function<std::unique_ptr<CPreviewPlayer>()> makePlayer;
};

// The program: reads its setting, derives its folders, finds the Palm Desktop software, creates
// the main window and adds the files of its command line.
class CQuilletApp {
public:
    explicit CQuilletApp(AppEnvironment environment = {});
    ~CQuilletApp();
    CQuilletApp(const CQuilletApp&) = delete;
    CQuilletApp& operator=(const CQuilletApp&) = delete;

    // Starts the program with `files` from its command line; false ends it. Files that later
    // starts hand over through `handovers` join the list as well.
    bool InitInstance(const QStringList& files, CInstanceServer* handovers = nullptr);

    int DebugMode() const { return debugMode_; }
    const QString& DumpFolder() const { return dumpFolder_; }
    const QString& PalmDesktopFolder() const { return palmDesktopFolder_; }
    CMainFrame* MainFrame() const { return frame_.get(); }

private:
    AppEnvironment environment_;
    int debugMode_ = 0;
    QString palmDesktopFolder_;
    QString dumpFolder_;
    std::unique_ptr<CMainFrame> frame_;
};

}  // namespace tonaro
