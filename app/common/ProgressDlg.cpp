#include "app/common/ProgressDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QWindow>
#include <algorithm>

#include "app/common/ResourceIds.h"
#include "app/common/StringTable.h"
#include "audio/ProgressState.h"

namespace tonaro {

namespace {
// While deep conversion code reports, waiting events are handled at most this often, so the
// window repaints and Cancel answers without slowing the work down.
constexpr qint64 kEventIntervalMs = 15;
}  // namespace

CProgressDlg::CProgressDlg(int32_t low, int32_t high, QWidget* owner)
    : CTonaroDialog(ids::kProgressDlg, nullptr),
      owner_(owner),
      bar_(new QProgressBar(this)),
      current_(new QLabel(LoadStr(TemplateText::kProgressCurrent), this)),
      cancel_(new QPushButton(LoadStr(TemplateText::kButtonCancel), this)) {
    // A caption without a system menu: no close box is offered.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(LoadStr(TemplateText::kProgressTitle));
    const CDialogUnits units = Units();
    SetClientSize(146, 68);
    bar_->setObjectName(QStringLiteral("progressBar"));
    bar_->setGeometry(units.Rect(7, 24, 132, 8));
    bar_->setRange(low, high);
    bar_->setValue(low);
    bar_->setTextVisible(false);
    current_->setObjectName(QStringLiteral("currentText"));
    current_->setGeometry(units.Rect(7, 10, 132, 8));
    current_->setTextFormat(Qt::PlainText);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    // As designed, or as wide as a longer caption needs and still centred under the bar; the
    // style's own minimum width of buttons does not count, so the English button stays as it is.
    const QRect cancel = units.Rect(53, 45, 40, 16);
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, cancel_) +
                             style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, cancel_));
    const int width =
        std::max(cancel.width(), cancel_->fontMetrics().size(Qt::TextShowMnemonic, cancel_->text()).width() + margins);
    cancel_->setGeometry(cancel.x() - (width - cancel.width()) / 2, cancel.y(), width, cancel.height());
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &CProgressDlg::OnCancel);
}

void CProgressDlg::Create(const QString& title) {
    setWindowTitle(title);
    if (owner_) {
        winId();
        windowHandle()->setTransientParent(owner_->window()->windowHandle());
        move(owner_->window()->geometry().center() - rect().center());
    }
    show();
    sinceEvents_.start();
}

bool CProgressDlg::PumpMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    sinceEvents_.restart();
    return !cancelled_;
}

void CProgressDlg::SetCurrentText(const QString& text) {
    current_->setText(text);
    Q_EMIT currentTextChanged(text);
}

int32_t CProgressDlg::Position() const {
    return bar_->value();
}

void CProgressDlg::PositionCallback(int /*kind*/, void* target, int32_t value) {
    static_cast<CProgressDlg*>(target)->SetPosition(value);
}

void CProgressDlg::SetPosition(int32_t value) {
    if (!isVisible()) return;
    bar_->setValue(value);
    if (sinceEvents_.isValid() && sinceEvents_.elapsed() < kEventIntervalMs) return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    sinceEvents_.restart();
}

void CProgressDlg::OnCancel() {
    cancelled_ = true;
    CProgressState::Global().RequestCancel();
    hide();
}

void CProgressDlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            event->accept();
            return;
        default:
            CTonaroDialog::keyPressEvent(event);
    }
}

void CProgressDlg::closeEvent(QCloseEvent* event) {
    // Ends the window, not the operation.
    event->accept();
    setResult(Accepted);
}

}  // namespace tonaro
