#include "app/main/MainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QUrl>

#include "app/common/CellTexts.h"
#include "app/common/IdleGate.h"
#include "app/common/ModalSeams.h"
#include "app/common/ResourceIds.h"
#include "app/common/StringTable.h"
#include "app/main/AboutDlg.h"
#include "app/main/AudioListCtrl.h"
#include "app/main/QuilletVw.h"
#include "preview/PreviewPlayer.h"

namespace tonaro {

namespace {

constexpr int kSystemEdge = 2;
constexpr int kKeyboardMenuOffset = 5;

struct ActionSpec {
    int command;
    TemplateText text;  // kMenu* text, or none for actions outside the menus
    const char* name;
    const char* key;
    int prompt;  // string of the status-bar prompt, 0 for none
    void (CQuilletVw::*handler)();
};

const ActionSpec kActions[] = {
    {ids::kCmdAdd, TemplateText::kMenuAdd, "actionAdd", "Ctrl+O", kIdsPromptAdd, &CQuilletVw::OnAdd},
    {ids::kCmdDelete, TemplateText::kMenuDelete, "actionDelete", "Del", kIdsPromptDelete, &CQuilletVw::OnDelete},
    {ids::kCmdRename, TemplateText::kMenuRename, "actionRename", "Ctrl+R", kIdsPromptRename, &CQuilletVw::OnRename},
    {ids::kCmdAdjustRate, TemplateText::kMenuAdjustRate, "actionAdjustRate", "", kIdsPromptAdjustRate,
     &CQuilletVw::OnAdjustRate},
    {ids::kCmdAdjustVolume, TemplateText::kMenuAdjustVolume, "actionAdjustVolume", "", kIdsPromptAdjustVolume,
     &CQuilletVw::OnAdjustVolume},
    {ids::kCmdPlay, TemplateText::kMenuPlay, "actionPlay", "", kIdsPromptPlay, &CQuilletVw::OnPlay},
    {ids::kCmdStop, TemplateText::kMenuStop, "actionStop", "", kIdsPromptStop, &CQuilletVw::OnStop},
    {ids::kCmdInstall, TemplateText::kMenuInstall, "actionInstall", "Ctrl+I", kIdsPromptInstall,
     &CQuilletVw::OnInstall},
    {ids::kCmdSaveToFolder, TemplateText::kMenuSaveToFolder, "actionSaveToFolder", "", kIdsPromptSaveToFolder,
     &CQuilletVw::OnSaveToFolder},
    {ids::kCmdPlayToggle, TemplateText::kMenuPlay, "actionPlayToggle", "Space", 0, &CQuilletVw::OnPlayToggle},
};

}  // namespace

CMainFrame::CMainFrame(std::unique_ptr<CPreviewPlayer> player, const InstallContext& install)
    : view_(new CQuilletVw(std::move(player), install, this)) {
    setObjectName(QStringLiteral("mainFrame"));
    setWindowTitle(LoadStr(kIdsAppTitle));
    setCentralWidget(view_);
    setAcceptDrops(true);
    CreateActions();
    CreateMenus();
    CreateStatusBar();
    view_->List().installEventFilter(this);
    connect(view_, &CQuilletVw::commandStatesChanged, this, &CMainFrame::UpdateActions);
    connect(view_, &CQuilletVw::checkedTotalChanged, this, &CMainFrame::ShowTotal);
    // Files that arrived during a modal window or a step of the view go in once all have ended.
    connect(&CIdleGate::Instance(), &CIdleGate::idle, this, [this] { AddFiles({}); });
    UpdateActions();
}

CMainFrame::~CMainFrame() {
    // While the frame is whole: the rows go, and their signals still find it.
    view_->CloseAll();
}

void CMainFrame::CreateActions() {
    for (const ActionSpec& spec : kActions) {
        auto* action = new QAction(LoadStr(spec.text), this);
        action->setObjectName(QString::fromLatin1(spec.name));
        action->setData(spec.command);
        if (*spec.key) action->setShortcut(QKeySequence(QString::fromLatin1(spec.key)));
        if (spec.prompt) action->setStatusTip(LoadStr(spec.prompt));
        connect(action, &QAction::triggered, view_, spec.handler);
        actions_[spec.command] = action;
    }
    // Space plays or stops without a menu item of its own.
    addAction(actions_[ids::kCmdPlayToggle]);

    const struct {
        int command;
        TemplateText text;
        const char* name;
        const char* key;
    } kFrameActions[] = {
        {ids::kCmdExit, TemplateText::kMenuExit, "actionExit", ""},
        {ids::kCmdHelpContents, TemplateText::kMenuHelpContents, "actionHelpContents", ""},
        {ids::kCmdAbout, TemplateText::kMenuAbout, "actionAbout", ""},
        {ids::kCmdHelp, TemplateText::kMenuHelpContents, "actionHelp", "F1"},
        {ids::kCmdContextHelp, TemplateText::kMenuHelpContents, "actionContextHelp", "Shift+F1"},
    };
    for (const auto& spec : kFrameActions) {
        auto* action = new QAction(LoadStr(spec.text), this);
        action->setObjectName(QString::fromLatin1(spec.name));
        action->setData(spec.command);
        if (*spec.key) action->setShortcut(QKeySequence(QString::fromLatin1(spec.key)));
        actions_[spec.command] = action;
    }
    addAction(actions_[ids::kCmdHelp]);
    addAction(actions_[ids::kCmdContextHelp]);
    connect(actions_[ids::kCmdExit], &QAction::triggered, this, &QWidget::close);
    connect(actions_[ids::kCmdAbout], &QAction::triggered, this, &CMainFrame::ShowAbout);
    connect(actions_[ids::kCmdHelpContents], &QAction::triggered, this, [this] { help_.ShowContents(); });
    connect(actions_[ids::kCmdHelp], &QAction::triggered, this, [this] { help_.ShowFocusTopic(); });
    connect(actions_[ids::kCmdContextHelp], &QAction::triggered, this, [this] { help_.EnterMode(); });
}

void CMainFrame::CreateMenus() {
    const struct {
        TemplateText title;
        std::vector<int> commands;  // 0 is a separator
    } kMenus[] = {
        {TemplateText::kMenuFile, {ids::kCmdAdd, ids::kCmdDelete, 0, ids::kCmdSaveToFolder, 0, ids::kCmdExit}},
        {TemplateText::kMenuEdit, {ids::kCmdRename, ids::kCmdAdjustRate, ids::kCmdAdjustVolume}},
        {TemplateText::kMenuExecute, {ids::kCmdPlay, ids::kCmdStop, 0, ids::kCmdInstall}},
        {TemplateText::kMenuHelp, {ids::kCmdHelpContents, 0, ids::kCmdAbout}},
    };
    for (const auto& spec : kMenus) {
        QMenu* menu = menuBar()->addMenu(LoadStr(spec.title));
        for (const int command : spec.commands) {
            if (command)
                menu->addAction(actions_[command]);
            else
                menu->addSeparator();
        }
    }
    contextMenu_ = new QMenu(this);
    contextMenu_->setObjectName(QStringLiteral("contextMenu"));
    for (const int command :
         {ids::kCmdRename, ids::kCmdAdjustRate, ids::kCmdAdjustVolume, ids::kCmdDelete, ids::kCmdPlay})
        contextMenu_->addAction(actions_[command]);
}

void CMainFrame::CreateStatusBar() {
    messagePane_ = new QLabel(this);
    messagePane_->setObjectName(QStringLiteral("messagePane"));
    totalPane_ = new QLabel(LoadStr(kIdsZeroBytes), this);
    totalPane_->setObjectName(QStringLiteral("totalPane"));
    statusBar()->setObjectName(QStringLiteral("statusBar"));
    statusBar()->setSizeGripEnabled(true);
    statusBar()->addWidget(messagePane_);
    statusBar()->addWidget(totalPane_, 1);
    SetMessage(kIdsIdleMessage);
}

QAction* CMainFrame::Action(int command) const {
    const auto found = actions_.find(command);
    return found == actions_.end() ? nullptr : found->second;
}

void CMainFrame::UpdateActions() {
    for (const auto& [command, action] : actions_) action->setEnabled(view_->IsCommandEnabled(command));
}

void CMainFrame::ShowTotal(uint64_t total) {
    totalPane_->setText(SizeText(uint32_t(total)));
}

void CMainFrame::SetMessage(int stringId) {
    message_ = stringId;
    messagePane_->setText(LoadStr(stringId));
}

void CMainFrame::InitialUpdate() {
    const QSize form = view_->sizeHint();
    resize(form.width(), form.height() + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    if (layout()) layout()->activate();
    view_->InitialUpdate();
    setMinimumSize(size());
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

void CMainFrame::AddFiles(const QStringList& paths) {
    waitingFiles_ += paths;
    if (!CIdleGate::Instance().IsIdle()) return;
    while (!waitingFiles_.isEmpty()) {
        view_->ClearPendingLists();
        for (const QString& path : std::exchange(waitingFiles_, {})) view_->AppendPendingFile(path);
        raise();
        activateWindow();
        view_->RunAddFiles();
    }
}

bool CMainFrame::event(QEvent* event) {
    // Menu prompts go to the message pane; the idle message returns when they end.
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        if (tip.isEmpty()) {
            SetMessage(kIdsIdleMessage);
        } else {
            message_ = 0;
            messagePane_->setText(tip);
        }
        return true;
    }
    return QMainWindow::event(event);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // The message pane is as wide as the list.
    if (watched == &view_->List() && event->type() == QEvent::Resize)
        messagePane_->setFixedWidth(std::max(0, view_->List().contentsRect().width() - 2 * kSystemEdge));
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint position = event->reason() == QContextMenuEvent::Keyboard
                                ? centralWidget()->mapToGlobal(QPoint(kKeyboardMenuOffset, kKeyboardMenuOffset))
                                : event->globalPos();
    contextMenu_->popup(position);
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    const bool files =
        !urls.isEmpty() && std::all_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
    if (files && !view_->IsReadingFiles()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths.push_back(QFileInfo(url.toLocalFile()).absoluteFilePath());
    event->acceptProposedAction();
    // The dragging program waits for this handler: the batch, with its warnings, starts after it.
    QMetaObject::invokeMethod(
        this, [this, paths] { AddFiles(paths); }, Qt::QueuedConnection);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Files being read or written finish first; their progress window offers Cancel.
    if (view_->IsReadingFiles() || view_->IsWritingFiles()) {
        event->ignore();
        return;
    }
    view_->CloseAll();
    event->accept();
}

void CMainFrame::ShowAbout() {
    CAboutDlg about(this);
    CModalSeams::RunDialog(about);
}

}  // namespace tonaro
