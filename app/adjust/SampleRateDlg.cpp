/*
 * Runs the sample-rate dialog for a WAVE row. A rate button, a typed kept start and a drag on the
 * strip all lead to Rebuild, which re-encodes working_ from listed_ and then refreshes the play
 * time, size, strip and kept box. listed_ is the row's own item and is only read; working_ is a
 * copy that only Commit hands back through CommitWave. The preview plays working_, and
 * EnableAdjusting offers only rates up to the file's own.
 */
#include "app/adjust/SampleRateDlg.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "app/adjust/KeptStartBox.h"
#include "app/adjust/WaveformWidget.h"
#include "app/common/CellTexts.h"
#include "app/common/ResourceIds.h"
#include "app/common/StringTable.h"
#include "palm/AudioRow.h"
#include "palm/WaveAdjustment.h"
#include "preview/PreviewPlayer.h"

namespace tonaro {

namespace {

// The rate in Hz doubles as the button's id in the group, next to its text and object name.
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

// Used for the play time and size while the sound is cut.
const QColor kShortenedColor(255, 0, 0);

QLabel* MakeLabel(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Red while the label is enabled; disabled, it takes the palette's disabled text like any other.
void ShowShortened(QLabel* label, bool shortened) {
    // Starting from the parent's palette lets a label that was red go back to normal once the
    // sound is no longer cut; the Disabled group is never touched.
    QPalette palette = label->parentWidget()->palette();
    if (shortened)
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, QPalette::WindowText, kShortenedColor);
    label->setPalette(palette);
}

}  // namespace

// The cast takes the row's item as a WAVE item; the play time and size start as the row reports
// them.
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
    // Lines sit half as far apart as columns.
    grid->setVerticalSpacing(units.Y(kSpacing) / 2);
    int line = 0;
    for (const RateButton& entry : kRateButtons) {
        auto* button = new QRadioButton(LoadStr(entry.text), this);
        button->setObjectName(QString::fromLatin1(entry.name));
        // The id is the rate, so idClicked passes the rate straight to OnRateClicked, and
        // ShowResult finds the button with button(rate).
        rates_->addButton(button, int(entry.rate));
        auto* unit = new QLabel(LoadStr(TemplateText::kKilohertz), this);
        unit->setBuddy(button);
        rateUnits_.push_back(unit);
        grid->addWidget(button, line, 0);
        grid->addWidget(unit, line++, 1);
    }
    // A rule between the rates and the results, and each result on the line of its heading, so
    // that no rate reads as if the play time beside it belonged to it.
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::VLine);
    rule->setFrameShadow(QFrame::Sunken);
    // The rule spans every rate line in column 2.
    grid->addWidget(rule, 0, 2, line, 1);
    playTimeLabel_ = MakeLabel(QString(), "playTimeValue", this);
    sizeLabel_ = MakeLabel(QString(), "convertedSizeValue", this);
    for (QLabel* value : {playTimeLabel_, sizeLabel_}) {
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(units.X(kValueWidth));
    }
    const struct {
        TemplateText heading;
        QLabel* value;
    } kResults[] = {{TemplateText::kPlayTimeLabel, playTimeLabel_}, {TemplateText::kConvertedSizeLabel, sizeLabel_}};
    for (int result = 0; result < int(std::size(kResults)); ++result) {
        auto* heading = new QLabel(LoadStr(kResults[result].heading), this);
        heading->setBuddy(kResults[result].value);
        grid->addWidget(heading, result, 3);
        grid->addWidget(kResults[result].value, result, 4);
    }
    // The stretching column 5 pushes OK and Cancel in column 6 to the right edge.
    grid->setColumnStretch(5, 1);
    grid->addWidget(OkButton(), 0, 6);
    grid->addWidget(CancelButton(), 1, 6);
    auto* preview = new QHBoxLayout;
    preview->addWidget(StopButton());
    preview->addWidget(PlayButton());
    preview->addSpacing(units.X(kSpacing));
    preview->addWidget(TimeLabel());
    preview->addStretch();
    grid->addLayout(preview, line++, 0, 1, -1);
    strip_ = new CWaveformWidget(units.Size(kStrip.width(), kStrip.height()), this);
    grid->addWidget(strip_, line++, 0, 1, -1);
    keptStart_ = new CKeptStartBox(this);
    auto* kept = new QHBoxLayout;
    kept->addWidget(keptStart_->Label());
    kept->addWidget(keptStart_->SpinBox());
    kept->addStretch();
    grid->addLayout(kept, line, 0, 1, -1);

    // Tabbing runs through the rate buttons, then the kept start box.
    QList<QWidget*> first;
    for (QAbstractButton* button : rates_->buttons()) first.push_back(button);
    first.push_back(keptStart_->SpinBox());
    ChainTabOrder(first);
    connect(rates_, &QButtonGroup::idClicked, this, &CSampleRateDlg::OnRateClicked);
    // A new start keeps the current output rate.
    connect(keptStart_, &CKeptStartBox::KeptStartChosen, this,
            [this](uint32_t frame) { Rebuild(working_.GetOutputRate(), frame); });
    connect(strip_, &CWaveformWidget::KeptStartDragged, this,
            [this](uint32_t frame) { Rebuild(working_.GetOutputRate(), frame); });

    // ShowResult also checks the button for working_'s rate and fills the kept box.
    strip_->ShowSound(working_);
    ShowResult();
    EnableAdjusting(true);
    // When working_'s rate matches no button, none is checked and no focus is set.
    if (QAbstractButton* checked = rates_->checkedButton()) checked->setFocus();
    setFixedSize(sizeHint());
    FitTitle(kIdsRateTitle);
}

CSampleRateDlg::~CSampleRateDlg() {
    // The preview was handed a pointer to working_, so it is stopped before working_ goes away.
    StopPlayer();
}

void CSampleRateDlg::OnRateClicked(int rate) {
    // Clicking the rate already built only refreshes the display.
    if (working_.GetOutputRate() != uint32_t(rate)) {
        Rebuild(uint32_t(rate), working_.GetKeptStart());
    } else {
        ShowResult();
    }
}

void CSampleRateDlg::Rebuild(uint32_t rate, uint32_t keptStart) {
    // The working copy's gain is kept, so only the rate and start change. After a failure the play
    // time and size keep their last values.
    if (RebuildWave(working_, listed_, rate, working_.GetVolume(), keptStart) == kResultOk) {
        playTimeMs_ = working_.GetPlayTime();
        // The converted size is the record plus the database header and one record entry.
        convertedSize_ = working_.GetRecordSize() + kDatabaseHeaderBytes + kRecordEntryBytes;
    }
    // Also after a failure: a drag moved the strip's mark, which goes back to the working copy's.
    strip_->ShowSound(working_);
    ShowResult();
}

// The play time, the size and the checked rate of the working copy.
void CSampleRateDlg::ShowResult() {
    playTimeLabel_->setText(PlayTimeText(playTimeMs_));
    sizeLabel_->setText(SizeText(convertedSize_));
    const bool shortened = working_.IsShortened() != 0;
    ShowShortened(playTimeLabel_, shortened);
    ShowShortened(sizeLabel_, shortened);
    // If the output rate is not one of the four, no button's state changes.
    if (QAbstractButton* button = rates_->button(int(working_.GetOutputRate()))) button->setChecked(true);
    keptStart_->ShowSound(working_);
}

void CSampleRateDlg::StartPreview() {
    Player().PlayWave(&working_, playTimeMs_, &Receiver());
}

void CSampleRateDlg::EnableAdjusting(bool enabled) {
    for (size_t i = 0; i < std::size(kRateButtons); ++i) {
        // For example, a file at 22050 Hz disables 44100 and leaves the other three enabled.
        const bool available = enabled && kRateButtons[i].rate <= listed_.GetFileRate();
        rates_->button(int(kRateButtons[i].rate))->setEnabled(available);
        rateUnits_[i]->setEnabled(available);
    }
    keptStart_->EnableAdjusting(enabled);
    strip_->SetMovable(enabled);
}

bool CSampleRateDlg::Commit() {
    // Only a successful CommitWave lets the dialog accept.
    return CommitWave(Row(), working_) == kResultOk;
}

}  // namespace tonaro
