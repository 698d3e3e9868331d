/*
 * Frames the adjustment dialogs: the constructor makes the Stop and Play icon buttons, the time
 * label and OK and Cancel, and wires them. Play stops any running preview and lets the derived
 * dialog start a new one. ShowPlayState then matches the buttons, the default button, focus and
 * the adjusting controls to the player. The player's notices arrive as custom events in event(),
 * which updates the time and ends the preview on kWmPlayEnd. accept and reject both stop the
 * preview before closing.
 */
#include "app/adjust/AdjustDialog.h"

#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "app/adjust/CaptionTitle.h"
#include "app/common/CellTexts.h"
#include "app/common/StringTable.h"
#include "palm/AudioRow.h"
#include "preview/PreviewPlayer.h"

namespace tonaro {

namespace {

// Sizes in dialog units.
constexpr QSize kIconButton(24, 14);
constexpr QSize kTextButton(50, 14);
// The window manager's title bar holds the icon and the buttons beside the title: about this many
// title-bar heights.
constexpr int kTitleBarDecorations = 3;

}  // namespace

CAdjustDialog::CAdjustDialog(int dialogId, CAudioRow& row, CPreviewPlayer& player, QWidget* parent)
    : CTonaroDialog(dialogId, parent), row_(row), player_(player), receiver_(this) {
    stop_ = MakeButton(QString(), "stopButton");
    play_ = MakeButton(QString(), "playButton");
    // The buttons show icons only, so screen readers get the menu texts with their '&' mnemonic
    // markers removed.
    stop_->setAccessibleName(LoadStr(TemplateText::kMenuStop).remove(QLatin1Char('&')));
    play_->setAccessibleName(LoadStr(TemplateText::kMenuPlay).remove(QLatin1Char('&')));
    stop_->setIcon(QIcon(QStringLiteral(":/icons/stop.svg")));
    play_->setIcon(QIcon(QStringLiteral(":/icons/play.svg")));
    for (QPushButton* button : {stop_, play_}) {
        button->setFixedSize(Units().Size(kIconButton.width(), kIconButton.height()));
        // The icon takes two thirds of the button's height.
        const int side = button->height() * 2 / 3;
        button->setIconSize(QSize(side, side));
    }
    time_ = new QLabel(LoadStr(TemplateText::kTimeZero), this);
    time_->setObjectName(QStringLiteral("timeLabel"));
    ok_ = MakeButton(LoadStr(TemplateText::kButtonOk), "okButton");
    cancel_ = MakeButton(LoadStr(TemplateText::kButtonCancel), "cancelButton");
    for (QPushButton* button : {ok_, cancel_})
        button->setMinimumSize(Units().Size(kTextButton.width(), kTextButton.height()));

    // Play starts enabled only when the player is ready, and Stop only once something plays.
    play_->setEnabled(player_.IsReady());
    stop_->setEnabled(false);
    play_->setDefault(true);
    connect(play_, &QPushButton::clicked, this, &CAdjustDialog::OnPlay);
    connect(stop_, &QPushButton::clicked, this, &CAdjustDialog::StopPreview);
    connect(ok_, &QPushButton::clicked, this, &CAdjustDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &CAdjustDialog::reject);
}

QPushButton* CAdjustDialog::MakeButton(const QString& text, const char* name) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

void CAdjustDialog::FitTitle(int titleId) {
    // Title bars often set their text in bold: measured so, the title is not cut a second time.
    QFont font = CaptionFont();
    font.setBold(true);
    const QFontMetrics metrics(font);
    // Space kept for the icon and buttons beside the title, estimated from the style's title-bar
    // height.
    const int decorations = kTitleBarDecorations * style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const QString format = LoadStr(titleId);
    // Wide enough for the whole title where the screen allows; a longer name is cut, as designed.
    const int whole = metrics.horizontalAdvance(FitCaptionTitle(format, row_.GetName(), metrics, QWIDGETSIZE_MAX));
    // The dialog may grow to two thirds of the screen's free width; without a screen, it keeps its
    // width.
    const int limit = screen() ? screen()->availableGeometry().width() * 2 / 3 : width();
    // The width only grows. With width 300, title 400, decorations 60 and limit 800, it becomes
    // 460 and the title then fits uncut.
    if (whole + decorations > width()) setFixedWidth(std::max(width(), std::min(whole + decorations, limit)));
    setWindowTitle(FitCaptionTitle(format, row_.GetName(), metrics, width() - decorations));
}

void CAdjustDialog::ChainTabOrder(const QList<QWidget*>& first) {
    QList<QWidget*> chain = first;
    chain.append({stop_, play_, ok_, cancel_});
    // Links each control to the next in the order given.
    for (qsizetype i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
}

void CAdjustDialog::accept() {
    StopPreview();
    // When Commit fails, the dialog closes as Rejected, so the caller sees no change.
    if (Commit()) {
        QDialog::accept();
    } else {
        QDialog::reject();
    }
}

void CAdjustDialog::reject() {
    StopPreview();
    QDialog::reject();
}

void CAdjustDialog::StopPlayer() {
    if (player_.IsPlaying()) player_.Stop();
}

void CAdjustDialog::OnPlay() {
    // Any running preview is stopped first, so Play restarts it with the current settings.
    StopPlayer();
    StartPreview();
    ShowPlayState();
}

void CAdjustDialog::StopPreview() {
    StopPlayer();
    ShowPlayState();
}

void CAdjustDialog::ShowPlayState() {
    const bool playing = player_.IsPlaying();
    EnableAdjusting(!playing);
    stop_->setEnabled(playing);
    // While playing, Enter presses Stop; otherwise it presses Play.
    stop_->setDefault(playing);
    play_->setDefault(!playing);
    (playing ? stop_ : play_)->setFocus();
}

bool CAdjustDialog::event(QEvent* event) {
    if (event->type() != CPlayEvent::EventType()) return CTonaroDialog::event(event);
    // The type check above ensures this is a play event.
    const auto& played = static_cast<const CPlayEvent&>(*event);
    time_->setText(SecondsText(played.Param()));
    // The end of playback resets the buttons and re-enables the adjusting controls.
    if (played.Message() == kWmPlayEnd) StopPreview();
    return true;
}

}  // namespace tonaro
