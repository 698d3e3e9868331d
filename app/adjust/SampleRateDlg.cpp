#include "app/adjust/SampleRateDlg.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "app/adjust/WaveformWidget.h"
#include "app/common/CellTexts.h"
#include "app/common/ResourceIds.h"
#include "app/common/StringTable.h"
#include "palm/AudioRow.h"
#include "palm/WaveAdjustment.h"
#include "preview/PreviewPlayer.h"

namespace tonaro {

namespace {

struct RateButton {
    uint32_t rate;
    TemplateText text;
    const char* name;
};
constexpr RateButton kRateButtons[] = {
    {44100, TemplateText::kRate44100, "rate44100"},
    {22050, TemplateText::kRate22050, "rate22050"},
    {11025, TemplateText::kRate11025, "rate11025"},
    {8000, TemplateText::kRate8000, "rate8000"},
};

// Sizes in dialog units.
constexpr int kMargin = 7;
constexpr int kSpacing = 4;
constexpr int kValueWidth = 56;
constexpr QSize kStrip(180, 32);

const QColor kShortenedColor(255, 0, 0);

QLabel* MakeLabel(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

void ShowShortened(QLabel* label, bool shortened) {
    QPalette palette = label->parentWidget()->palette();
    if (shortened) palette.setColor(QPalette::WindowText, kShortenedColor);
    label->setPalette(palette);
}

}  // namespace

CSampleRateDlg::CSampleRateDlg(CAudioRow& row, CPreviewPlayer& player, QWidget* parent)
    : CAdjustDialog(ids::kSampleRateDlg, row, player, parent),
      listed_(static_cast<const CWaveItem&>(*row.Item())),
      playTimeMs_(row.PlayTime()),
      convertedSize_(row.ConvertedSize()),
      rates_(new QButtonGroup(this)) {
    working_ = listed_;
    const CDialogUnits units = Units();
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(units.X(kMargin), units.Y(kMargin), units.X(kMargin), units.Y(kMargin));
    grid->setHorizontalSpacing(units.X(kSpacing));
    grid->setVerticalSpacing(units.Y(kSpacing) / 2);
    int line = 0;
    for (const RateButton& entry : kRateButtons) {
        auto* button = new QRadioButton(LoadStr(entry.text), this);
        button->setObjectName(QString::fromLatin1(entry.name));
        rates_->addButton(button, int(entry.rate));
        grid->addWidget(button, line, 0);
        grid->addWidget(new QLabel(LoadStr(TemplateText::kKilohertz), this), line++, 1);
    }
    playTimeLabel_ = MakeLabel(QString(), "playTimeValue", this);
    sizeLabel_ = MakeLabel(QString(), "convertedSizeValue", this);
    sizeLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sizeLabel_->setMinimumWidth(units.X(kValueWidth));
    grid->addWidget(new QLabel(LoadStr(TemplateText::kPlayTimeLabel), this), 0, 2);
    grid->addWidget(playTimeLabel_, 1, 2);
    grid->addWidget(new QLabel(LoadStr(TemplateText::kConvertedSizeLabel), this), 2, 2);
    grid->addWidget(sizeLabel_, 3, 2);
    grid->setColumnStretch(3, 1);
    grid->addWidget(OkButton(), 0, 4);
    grid->addWidget(CancelButton(), 1, 4);
    auto* preview = new QHBoxLayout;
    preview->addWidget(StopButton());
    preview->addWidget(PlayButton());
    preview->addSpacing(units.X(kSpacing));
    preview->addWidget(TimeLabel());
    preview->addStretch();
    grid->addLayout(preview, line++, 0, 1, -1);
    strip_ = new CWaveformWidget(units.Size(kStrip.width(), kStrip.height()), this);
    grid->addWidget(strip_, line, 0, 1, -1);

    QList<QWidget*> rateButtons;
    for (QAbstractButton* button : rates_->buttons()) rateButtons.push_back(button);
    ChainTabOrder(rateButtons);
    connect(rates_, &QButtonGroup::idClicked, this, &CSampleRateDlg::OnRateClicked);

    strip_->ShowSound(working_);
    ShowResult();
    EnableAdjusting(true);
    if (QAbstractButton* checked = rates_->checkedButton()) checked->setFocus();
    setFixedSize(sizeHint());
    FitTitle(kIdsRateTitle);
}

CSampleRateDlg::~CSampleRateDlg() {
    StopPlayer();
}

void CSampleRateDlg::OnRateClicked(int rate) {
    if (working_.GetOutputRate() != uint32_t(rate) &&
        RebuildWave(working_, listed_, uint32_t(rate), working_.GetVolume()) == kResultOk) {
        playTimeMs_ = working_.GetPlayTime();
        convertedSize_ = working_.GetRecordSize() + kDatabaseHeaderBytes + kRecordEntryBytes;
        strip_->ShowSound(working_);
    }
    ShowResult();
}

// The play time, the size and the checked rate of the working copy.
void CSampleRateDlg::ShowResult() {
    playTimeLabel_->setText(PlayTimeText(playTimeMs_));
    sizeLabel_->setText(SizeText(convertedSize_));
    const bool shortened = working_.IsShortened() != 0;
    ShowShortened(playTimeLabel_, shortened);
    ShowShortened(sizeLabel_, shortened);
    if (QAbstractButton* button = rates_->button(int(working_.GetOutputRate()))) button->setChecked(true);
}

void CSampleRateDlg::StartPreview() {
    Player().PlayWave(&working_, playTimeMs_, &Receiver());
}

void CSampleRateDlg::EnableAdjusting(bool enabled) {
    for (const RateButton& entry : kRateButtons)
        rates_->button(int(entry.rate))->setEnabled(enabled && entry.rate <= listed_.GetFileRate());
}

bool CSampleRateDlg::Commit() {
    return CommitWave(Row(), working_) == kResultOk;
}

}  // namespace tonaro
