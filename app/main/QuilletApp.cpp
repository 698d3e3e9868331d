#include "app/main/QuilletApp.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

#include "app/common/AppSettings.h"
#include "app/install/InstallCommands.h"
#include "app/instance/InstanceServer.h"
#include "app/instance/RaiseWindow.h"
#include "app/instance/SignalWatcher.h"
#include "app/main/MainFrame.h"
#include "app/main/QuilletVw.h"
#include "app/main/SignalShutdown.h"
#include "palm/PalmDesktop.h"
#include "preview/PreviewPlayer.h"
#include "preview/SynthBinding.h"
#include "preview/WaveOutSdl.h"

namespace tonaro {

namespace {

std::unique_ptr<CPreviewPlayer> MakeDefaultPlayer() {
    return std::make_unique<CPreviewPlayer>(std::make_unique<CSdlWaveOut>(), std::make_unique<CSynthBinding>());
}

}  // namespace

CQuilletApp::CQuilletApp(AppEnvironment environment)
    : environment_(std::move(environment)),
      palmDesktop_(environment_.makePalmDesktop ? environment_.makePalmDesktop() : std::make_unique<CPalmDesktop>()) {}

CQuilletApp::~CQuilletApp() {
    // The window goes first: it stops a preview and frees every row. Then the user library, then
    // the install aide.
    shutdown_.reset();
    frame_.reset();
    palmDesktop_->Release();
}

bool CQuilletApp::InitInstance(const QStringList& files, CInstanceServer* handovers, CSignalWatcher* signalWatcher) {
    debugMode_ = ReadDebugMode();
    if (const auto codePage = ReadHandheldCodePage()) SelectLegacyCodePage(*codePage);
    dumpFolder_ = DebugDumpFolder();
    palmDesktop_->Bind(FindPalmDesktopPath());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tonaro2.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("tonaro2"));

    // Paths of the command line are taken as given, before anything can move the current folder.
    QStringList paths;
    for (const QString& file : files) paths.push_back(QFileInfo(file).absoluteFilePath());

    frame_ = std::make_unique<CMainFrame>(environment_.makePlayer ? environment_.makePlayer() : MakeDefaultPlayer(),
                                          InstallContext{debugMode_, dumpFolder_, *palmDesktop_});
    if (signalWatcher) {
        // Before the first event is handled, so that no signal goes unheard.
        shutdown_ = std::make_unique<CSignalShutdown>(*frame_);
        QObject::connect(signalWatcher, &CSignalWatcher::signalled, shutdown_.get(), &CSignalShutdown::Begin);
        QObject::connect(shutdown_.get(), &CSignalShutdown::quitRequested, qApp, &QCoreApplication::quit);
    }
    frame_->InitialUpdate();
    frame_->show();
    frame_->View().ReportPlayerReadiness();
    if (handovers) {
        CMainFrame* frame = frame_.get();
        QObject::connect(handovers, &CInstanceServer::activationRequested, frame, [frame] { RaiseWindow(*frame); });
        // Queued: files handed over while a batch or a dialog runs wait for the program's own loop.
        QObject::connect(
            handovers, &CInstanceServer::filesReceived, frame,
            [frame](const QStringList& handed) { frame->AddFiles(handed); }, Qt::QueuedConnection);
    }
    frame_->AddFiles(paths);
    return true;
}

bool CQuilletApp::IsQuitting() const {
    return shutdown_ && shutdown_->IsDone();
}

}  // namespace tonaro
