/*
 * Builds the help window: a QTextBrowser under a row of Back, Forward and Contents buttons. The
 * Back and Forward buttons follow the browser's history through its backwardAvailable and
 * forwardAvailable signals. Contents loads the contents page through the browser, so that page
 * joins the history. ShowPage loads a page, fits the window on screen only if it was hidden, then
 * shows, raises and activates it. Escape and Ctrl+W close the window.
 */
#include "app/help/HelpWindow.h"

#include <QAction>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QStyle>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "app/common/DialogUnits.h"
#include "app/common/ScreenFit.h"
#include "app/common/StringTable.h"
#include "app/help/HelpTopics.h"

namespace tonaro {

namespace {

// Icons come from the parent's style, so they follow the platform theme.
QPushButton* NavigationButton(TemplateText text, QStyle::StandardPixmap icon, const char* objectName, QWidget* parent) {
    auto* button = new QPushButton(parent->style()->standardIcon(icon), LoadStr(text), parent);
    button->setObjectName(QLatin1String(objectName));
    button->setAutoDefault(false);
    return button;
}

}  // namespace

CHelpWindow::CHelpWindow()
    : browser_(new QTextBrowser),
      back_(NavigationButton(TemplateText::kHelpBack, QStyle::SP_ArrowBack, "helpBack", this)),
      forward_(NavigationButton(TemplateText::kHelpForward, QStyle::SP_ArrowForward, "helpForward", this)),
      contents_(NavigationButton(TemplateText::kHelpContents, QStyle::SP_DirHomeIcon, "helpContents", this)) {
    setObjectName(QStringLiteral("helpWindow"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(LoadStr(TemplateText::kHelpTitle));
    setWindowIcon(QIcon(QStringLiteral(":/icons/tonaro2.svg")));
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    // The browser handles every link itself; no link is handed to the desktop.
    browser_->setOpenExternalLinks(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addWidget(contents_);
    buttons->addStretch();
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(buttons);
    layout->addWidget(browser_);
    setCentralWidget(page);
    // The size is given in dialog units, so it scales with the font; ShowPage later fits it on
    // screen.
    resize(CDialogUnits(font()).Size(300, 330));

    // Both buttons start disabled because the signals fire only on a change, and a new browser has
    // no history.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QWidget::setEnabled);
    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    // Loading through setSource puts the contents page into the history, so Back returns from it.
    connect(contents_, &QPushButton::clicked, this, [this] { browser_->setSource(CHelpTopics::ContentsUrl()); });

    // Closed as a reader expects of a window that only shows pages.
    auto* close = new QAction(this);
    close->setObjectName(QStringLiteral("helpClose"));
    close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);
}

void CHelpWindow::ShowPage(const QUrl& url) {
    browser_->setSource(url);
    // Only a hidden window is fitted, so a size or position the user gave an open window is kept.
    if (!isVisible()) FitOnScreen(*this);
    show();
    raise();
    activateWindow();
}

QUrl CHelpWindow::Source() const {
    return browser_->source();
}

}  // namespace tonaro
