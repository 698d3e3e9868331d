#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace tonaro {

class CInstanceServer;
class CMainFrame;
class CPalmDesktop;
class CPreviewPlayer;
class CSignalShutdown;
class CSignalWatcher;

// What start-up takes from outside; tests give their own device or library.
struct AppEnvironment {
    // The preview player with its audio device and synthesizer binding; null for the defaults.
    std::function<std::unique_ptr<CPreviewPlayer>()> makePlayer;
    // The Palm Desktop libraries, not yet bound; null for the defaults.
    std::function<std::unique_ptr<CPalmDesktop>()> makePalmDesktop;
};

// The program: reads its setting, derives its folders, binds the Palm Desktop libraries, creates
// the main window and adds the files of its command line. At exit the window goes, then the
// libraries.
class CQuilletApp {
public:
    explicit CQuilletApp(AppEnvironment environment = {});
    ~CQuilletApp();
    CQuilletApp(const CQuilletApp&) = delete;
    CQuilletApp& operator=(const CQuilletApp&) = delete;

    // Starts the program with `files` from its command line; false ends it. Files that later
    // starts hand over through `handovers` join the list as well; the signals that `signalWatcher`
    // reports end the program as closing its window does.
    bool InitInstance(const QStringList& files, CInstanceServer* handovers = nullptr,
                      CSignalWatcher* signalWatcher = nullptr);
    // A signal has ended the program (perhaps before its loop started); the rows go with it.
    bool IsQuitting() const;

    int DebugMode() const { return debugMode_; }
    const QString& DumpFolder() const { return dumpFolder_; }
    CPalmDesktop& PalmDesktop() const { return *palmDesktop_; }
    CMainFrame* MainFrame() const { return frame_.get(); }

private:
    AppEnvironment environment_;
    int debugMode_ = 0;
    QString dumpFolder_;
    std::unique_ptr<CPalmDesktop> palmDesktop_;
    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<CSignalShutdown> shutdown_;
};

}  // namespace tonaro
