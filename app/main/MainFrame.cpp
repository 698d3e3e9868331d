/*
 * Builds the main window from the command table: one action per command with its keys, prompt and
 * handler, shared by the menus and the context menu. The view signals when its state or its
 * checked total changes. The window then runs every command's enabling rule again and updates the
 * Undo and Redo texts. Files from drops, the command line, other instances and the idle gate all
 * pass through AddFiles, which queues them and runs batches only while the gate is idle. The event
 * overrides send status tips to the message pane, keep the pane as wide as the list, place the
 * context menu and refuse to close while files are read or written.
 */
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

#include "app/common/AppSettings.h"
#include "app/common/CellTexts.h"
#include "app/common/IdleGate.h"
#include "app/common/ModalSeams.h"
#include "app/common/ResourceIds.h"
#include "app/common/ScreenFit.h"
#include "app/common/StringTable.h"
#include "app/main/AboutDlg.h"
#include "app/main/AudioListCtrl.h"
#include "app/main/Commands.h"
#include "app/main/HandheldLanguage.h"
#include "app/main/QuilletVw.h"
#include "preview/PreviewPlayer.h"

namespace tonaro {

namespace {

// The list's content width minus twice this value gives the message pane's width.
constexpr int kSystemEdge = 2;
// The offset, in pixels from the central widget's corner, at which a keyboard-opened context menu
// appears.
constexpr int kKeyboardMenuOffset = 5;

}  // namespace

CMainFrame::CMainFrame(std::unique_ptr<CPreviewPlayer> player, const InstallContext& install)
    : view_(new CQuilletVw(std::move(player), install, this)) {
    setObjectName(QStringLiteral("mainFrame"));
    setWindowTitle(LoadStr(kIdsAppTitle));
    setCentralWidget(view_);
    setAcceptDrops(true);
    // The actions come first because the menus only add the actions made here, and UpdateActions
    // reads all of them.
    CreateActions();
    CreateMenus();
    CreateStatusBar();
    // The list is watched for resizes so that the message pane follows its width.
    view_->List().installEventFilter(this);
    connect(view_, &CQuilletVw::commandStatesChanged, this, &CMainFrame::UpdateActions);
    connect(view_, &CQuilletVw::checkedTotalChanged, this, &CMainFrame::ShowTotal);
    // Files that arrived during a modal window or a step of the view go in once all have ended.
    connect(&CIdleGate::Instance(), &CIdleGate::idle, this, [this] { AddFiles({}); });
    // This sets the first enabled states before any signal arrives from the view.
    UpdateActions();
}

CMainFrame::~CMainFrame() {
    // While the frame is whole: the rows go, and their signals still find it.
    view_->CloseAll();
}

void CMainFrame::CreateActions() {
    for (const Command& command : Commands()) {
        auto* action = new QAction(LoadStr(command.text), this);
        action->setObjectName(QString::fromLatin1(command.actionName));
        action->setData(command.id);
        QList<QKeySequence> keys;
        // The designed keys come first, so the menu shows the first of them; "Ctrl+Y;
        // Ctrl+Shift+Z" gives two sequences.
        if (*command.key) keys = QKeySequence::listFromString(QString::fromLatin1(command.key));
        // The platform's bindings of the standard key follow, skipping any already listed.
        if (command.standardKey != QKeySequence::UnknownKey)
            for (const QKeySequence& key : QKeySequence::keyBindings(command.standardKey))
                if (!keys.contains(key)) keys.push_back(key);
        action->setShortcuts(keys);
        if (command.prompt) action->setStatusTip(LoadStr(command.prompt));
        // A row with a view handler connects to the view; any other row connects to the window.
        if (command.onView)
            connect(action, &QAction::triggered, view_, command.onView);
        else
            connect(action, &QAction::triggered, this, command.onFrame);
        // Keys without a menu item work through the window itself.
        if (!command.menu) addAction(action);
        actions_[command.id] = action;
    }
}

void CMainFrame::CreateMenus() {
    // Each menu is made on first use, so the order on the menu bar follows the first row that
    // names each menu.
    std::map<TemplateText, QMenu*> menus;
    std::vector<const Command*> context;
    for (const Command& command : Commands()) {
        if (command.contextPlace) context.push_back(&command);
        if (!command.menu) continue;
        QMenu*& menu = menus[*command.menu];
        if (!menu)
            menu = menuBar()->addMenu(LoadStr(*command.menu));
        else if (command.separatorBefore)
            menu->addSeparator();
        menu->addAction(actions_[command.id]);
    }
    // The code page is a choice, not a command: radio items of their own, last in Edit.
    handheldLanguage_ = new CHandheldLanguageMenu(this);
    connect(handheldLanguage_, &CHandheldLanguageMenu::chosen, this, &CMainFrame::OnHandheldLanguage);
    // A row must name the Edit menu, so that the menu exists here.
    menus[TemplateText::kMenuEdit]->addSeparator();
    menus[TemplateText::kMenuEdit]->addMenu(handheldLanguage_);
    // Context items go in contextPlace order, whatever their order in the table.
    std::sort(context.begin(), context.end(),
              [](const Command* a, const Command* b) { return a->contextPlace < b->contextPlace; });
    contextMenu_ = new QMenu(this);
    contextMenu_->setObjectName(QStringLiteral("contextMenu"));
    for (const Command* command : context) contextMenu_->addAction(actions_[command->id]);
}

void CMainFrame::CreateStatusBar() {
    messagePane_ = new CStatusPaneLabel(this);
    messagePane_->setObjectName(QStringLiteral("messagePane"));
    // The pane shows the zero-bytes text until the view reports a checked total.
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
    const CommandState state = view_->CommandStateNow();
    // Every row needs an enabling rule, since each one is called without a null check.
    for (const Command& command : Commands()) actions_[command.id]->setEnabled(command.enabled(state));
    // Rows of a batch still being added take the code page they started with.
    handheldLanguage_->setEnabled(!state.adding);
    // The Undo and Redo texts name the edit that they would undo or redo.
    actions_[ids::kCmdUndo]->setText(view_->UndoMenuText());
    actions_[ids::kCmdRedo]->setText(view_->RedoMenuText());
}

void CMainFrame::ShowTotal(uint64_t total) {
    totalPane_->setText(SizeText(uint32_t(total)));
}

void CMainFrame::SetMessage(int stringId) {
    // The number is kept so that StatusMessage can report which string the pane shows.
    message_ = stringId;
    messagePane_->setText(LoadStr(stringId));
}

void CMainFrame::InitialUpdate() {
    const QSize form = view_->sizeHint();
    // The window's height adds the menu bar and the status bar to the form's own, so the form gets
    // its full preferred height.
    resize(form.width(), form.height() + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    // The layout is activated so that sizes are settled before the view's InitialUpdate and the
    // minimum size are taken.
    if (layout()) layout()->activate();
    view_->InitialUpdate();
    // The list gives way first; the column of buttons keeps what it needs.
    setMinimumSize(minimumSizeHint());
    // Where the user left the window, moved back on screen by Qt when the screen has since shrunk.
    if (restoreGeometry(ReadMainWindowGeometry())) return;
    // With no saved geometry, or one that fails to restore, the window is fitted to the screen and
    // centred on it.
    FitOnScreen(*this);
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

void CMainFrame::AddFiles(const QStringList& paths) {
    waitingFiles_ += paths;
    // While the gate is not idle, the paths only wait; the idle signal calls this again with an
    // empty list.
    if (!CIdleGate::Instance().IsIdle()) return;
    // This repeats until the queue stays empty, so files queued during a run go in a further run
    // of their own.
    while (!waitingFiles_.isEmpty()) {
        view_->ClearPendingLists();
        // std::exchange empties the queue before the run, leaving any files that arrive during it
        // for the next pass.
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
            // The value 0 marks the pane as showing a prompt rather than a string of the table.
            message_ = 0;
            messagePane_->setText(tip);
        }
        // The tip is consumed here, so the status bar does not show it as well.
        return true;
    }
    return QMainWindow::event(event);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // The message pane is as wide as the list.
    if (watched == &view_->List() && event->type() == QEvent::Resize)
        messagePane_->SetWantedWidth(std::max(0, view_->List().contentsRect().width() - 2 * kSystemEdge));
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::contextMenuEvent(QContextMenuEvent* event) {
    // A keyboard-opened menu appears near the form's top-left corner, and a mouse-opened one where
    // the click was.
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
    // Only drags made entirely of local files are accepted, and none while files are being read.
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
        // The close is refused, and the user can close again once the work has ended.
        event->ignore();
        return;
    }
    // The rows are freed before the geometry is saved and the window is accepted as closed.
    view_->CloseAll();
    WriteMainWindowGeometry(saveGeometry());
    event->accept();
}

void CMainFrame::OnExit() {
    close();
}

void CMainFrame::OnAbout() {
    CAboutDlg about(this);
    CModalSeams::RunDialog(about);
}

void CMainFrame::OnHelpContents() {
    help_.ShowContents();
}

void CMainFrame::OnHelp() {
    help_.ShowFocusTopic();
}

void CMainFrame::OnContextHelp() {
    help_.EnterMode();
}

void CMainFrame::OnHandheldLanguage(LegacyCodePage codePage) {
    // The new code page is selected and saved before the list's names are refit to it.
    SelectLegacyCodePage(codePage);
    WriteHandheldCodePage(codePage);
    handheldLanguage_->ShowCurrent();
    // RefitNames returns how many rows now show a "?", and that count picks the message.
    const int lossyRows = view_->Model().RefitNames();
    // The value 0 marks the pane as holding text that is not a string of the table.
    message_ = 0;
    messagePane_->setText(CHandheldLanguageTexts::Chosen(codePage, lossyRows));
}

}  // namespace tonaro
