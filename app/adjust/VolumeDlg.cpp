/*
 * Runs the volume dialog for a MIDI or a WAVE row, choosing the scale by the row's class. For
 * MIDI, smf_ is a copy whose master volume is set from the slider just before a preview or commit.
 * For WAVE, UpdateWave re-encodes the working copy wave_ when the slider has rested for kRestMs,
 * when the kept start moves, and before a preview or commit; builtGainDb_ and keptStart_ let it
 * skip a build already done. The strip, clip line, kept box and timer exist only for WAVE rows, so
 * their pointers stay null for MIDI.
 */
#include "app/adjust/VolumeDlg.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "app/adjust/KeptStartBox.h"
#include "app/adjust/WaveformWidget.h"
#include "app/common/ResourceIds.h"
#include "app/common/StringTable.h"
#include "audio/Gain.h"
#include "palm/AudioRow.h"
#include "palm/EntryAdjustment.h"
#include "palm/WaveAdjustment.h"
#include "preview/PreviewPlayer.h"

namespace tonaro {

namespace {

QString MidiVolumeText(int volume) {
    return QString::number(volume);
}

QString GainText(int decibels) {
    // A positive gain gets a plus sign, so 6 gives "+6", 0 gives "0" and -3 gives "-3".
    return QString::asprintf(decibels > 0 ? "%+d" : "%d", decibels);
}

QString WaveGainText(int decibels) {
    return LoadStr(TemplateText::kWaveGainValue).arg(GainText(decibels));
}

struct VolumeScale {
    int minimum;
    int maximum;
    int tickInterval;  // ticks at both ends and in the middle
    TemplateText low;
    TemplateText middle;
    TemplateText high;
    QString (*valueText)(int);  // the value the slider's position applies, as the scale writes it
};
// The MIDI scale runs from 0 to kMaxVolume with a tick every 64.
constexpr VolumeScale kMidiScale{0,
                                 CSmfItem::kMaxVolume,
                                 64,
                                 TemplateText::kMidiVolumeLow,
                                 TemplateText::kMidiVolumeMiddle,
                                 TemplateText::kMidiVolumeHigh,
                                 MidiVolumeText};
// Using the maximum as the tick interval puts ticks at both ends and at 0 when the range is
// symmetric, such as -12, 0 and +12.
constexpr VolumeScale kWaveScale{kMinGainDb,
                                 kMaxGainDb,
                                 kMaxGainDb,
                                 TemplateText::kWaveGainLow,
                                 TemplateText::kWaveGainMiddle,
                                 TemplateText::kWaveGainHigh,
                                 WaveGainText};

// Sizes in dialog units.
constexpr int kMargin = 7;
constexpr int kSpacing = 4;
constexpr int kSliderWidth = 149;
constexpr QSize kStrip(149, 28);
// How long the slider rests before the WAVE copy is re-encoded at its gain.
constexpr int kRestMs = 150;

QString ClipStatement(size_t samples, int decibels) {
    // Zero and one clipped samples have texts of their own; the single case still names the gain.
    if (samples == 0) return LoadStr(TemplateText::kNoSampleClips);
    if (samples == 1) return LoadStr(TemplateText::kOneSampleClips).arg(GainText(decibels));
    // Grouped as the desktop's language groups digits; the C locale groups none, so English there.
    QLocale locale;
    if (locale.language() == QLocale::C) locale = QLocale(QLocale::English);
    // The count is handed to LoadStr to choose the wording, capped at INT_MAX because it starts as
    // a size_t.
    return LoadStr(TemplateText::kSamplesClip, int(std::min<size_t>(samples, INT_MAX)))
        .arg(locale.toString(qulonglong(samples)), GainText(decibels));
}

QLabel* ScaleLabel(TemplateText text, const char* name, Qt::Alignment alignment, QWidget* parent) {
    auto* label = new QLabel(LoadStr(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(alignment);
    return label;
}

}  // namespace

CVolumeDlg::CVolumeDlg(CAudioRow& row, CPreviewPlayer& player, QWidget* parent)
    : CAdjustDialog(ids::kVolumeDlg, row, player, parent), slider_(new QSlider(Qt::Horizontal, this)) {
    // IsWave reads the row's class, which is set before the constructor body runs.
    const VolumeScale& scale = IsWave() ? kWaveScale : kMidiScale;
    if (IsWave()) {
        wave_ = static_cast<const CWaveItem&>(*row.Item());
        // wave_ arrives already encoded at the item's volume and kept start, so these start equal
        // to it and the first UpdateWave is skipped unless something changes.
        builtGainDb_ = wave_.GetVolume();
        keptStart_ = wave_.GetKeptStart();
    } else {
        smf_ = static_cast<const CSmfItem&>(*row.Item());
    }
    const CDialogUnits units = Units();
    slider_->setObjectName(QStringLiteral("volumeSlider"));
    slider_->setAccessibleName(LoadStr(kIdsColumnVolume));
    slider_->setRange(scale.minimum, scale.maximum);
    // For either class, the slider starts at the row's current volume.
    slider_->setValue(row.GetVolume());
    slider_->setTickPosition(QSlider::TicksBelow);
    slider_->setTickInterval(scale.tickInterval);
    // The page step is a fifth of the range; a 24 dB range gives 4.
    slider_->setPageStep((scale.maximum - scale.minimum) / 5);
    slider_->setMinimumWidth(units.X(kSliderWidth));

    // The value beside the slider follows it, so every position says what OK applies.
    value_ = new QLabel(this);
    value_->setObjectName(QStringLiteral("volumeValue"));
    value_->setAccessibleDescription(LoadStr(kIdsColumnVolume));
    value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The label is as wide as the wider of the end texts, so it does not resize as the slider
    // moves.
    value_->setMinimumWidth(std::max(QFontMetrics(font()).horizontalAdvance(scale.valueText(scale.minimum)),
                                     QFontMetrics(font()).horizontalAdvance(scale.valueText(scale.maximum))));
    // The text function is captured by value, so the lambda does not depend on the scale table.
    const auto showValue = [this, text = scale.valueText](int value) { value_->setText(text(value)); };
    connect(slider_, &QSlider::valueChanged, value_, showValue);
    showValue(slider_->value());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(units.X(kMargin), units.Y(kMargin), units.X(kMargin), units.Y(kMargin));
    layout->setSpacing(units.Y(kSpacing) / 2);
    auto* scaleGrid = new QGridLayout;
    scaleGrid->setHorizontalSpacing(units.X(kSpacing));
    scaleGrid->setVerticalSpacing(units.Y(kSpacing) / 2);
    scaleGrid->addWidget(slider_, 0, 0);
    scaleGrid->addWidget(value_, 0, 1);
    auto* labels = new QGridLayout;
    // value_ goes only into the array, not the grid below, so that EnableAdjusting dims it along
    // with the three scale labels.
    scaleLabels_ = {ScaleLabel(scale.low, "lowLabel", Qt::AlignLeft, this),
                    ScaleLabel(scale.middle, "middleLabel", Qt::AlignHCenter, this),
                    ScaleLabel(scale.high, "highLabel", Qt::AlignRight, this), value_};
    for (int column = 0; column < 3; ++column) labels->addWidget(scaleLabels_[size_t(column)], 0, column);
    // Equal stretch keeps the middle label centred under the slider.
    for (int column = 0; column < 3; ++column) labels->setColumnStretch(column, 1);
    scaleGrid->addLayout(labels, 1, 0);
    layout->addLayout(scaleGrid);
    if (IsWave()) AddWaveViews(*layout);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(units.X(kSpacing));
    buttons->addWidget(StopButton());
    buttons->addWidget(PlayButton());
    buttons->addWidget(TimeLabel());
    buttons->addStretch();
    buttons->addWidget(OkButton());
    buttons->addWidget(CancelButton());
    layout->addSpacing(units.Y(kSpacing));
    layout->addLayout(buttons);

    // keptBox_ exists only for WAVE rows, so only they tab on to the kept start box.
    ChainTabOrder(keptBox_ ? QList<QWidget*>{slider_, keptBox_->SpinBox()} : QList<QWidget*>{slider_});
    slider_->setFocus();
    setFixedSize(sizeHint());
    FitTitle(kIdsVolumeTitle);
}

CVolumeDlg::~CVolumeDlg() {
    StopPlayer();
}

bool CVolumeDlg::IsWave() const {
    return Row().Class() == AudioClass::Wave;
}

void CVolumeDlg::AddWaveViews(QLayout& layout) {
    const CDialogUnits units = Units();
    strip_ = new CWaveformWidget(units.Size(kStrip.width(), kStrip.height()), this);
    clips_ = new QLabel(this);
    clips_->setObjectName(QStringLiteral("clipStatement"));
    keptBox_ = new CKeptStartBox(this);
    auto* kept = new QHBoxLayout;
    kept->addWidget(keptBox_->Label());
    kept->addWidget(keptBox_->SpinBox());
    kept->addStretch();
    layout.addWidget(strip_);
    layout.addWidget(clips_);
    layout.addItem(kept);
    // Every valueChanged restarts the single-shot timer, so UpdateWave runs once the slider has
    // been still for kRestMs.
    rest_ = new QTimer(this);
    rest_->setSingleShot(true);
    rest_->setInterval(kRestMs);
    connect(rest_, &QTimer::timeout, this, &CVolumeDlg::UpdateWave);
    connect(slider_, &QSlider::valueChanged, rest_, qOverload<>(&QTimer::start));
    // A moved start is re-encoded at once, without waiting for the timer.
    const auto moveKept = [this](uint32_t frame) {
        keptStart_ = frame;
        UpdateWave();
    };
    connect(keptBox_, &CKeptStartBox::KeptStartChosen, this, moveKept);
    connect(strip_, &CWaveformWidget::KeptStartDragged, this, moveKept);
    // The first display shows wave_ as it was loaded from the row, with no encoding.
    strip_->ShowSound(wave_);
    keptBox_->ShowSound(wave_);
    ShowClips();
}

bool CVolumeDlg::UpdateWave() {
    // Stopped because a preview, commit or kept move also calls this, and a pending timeout would
    // otherwise build again.
    rest_->stop();
    const int gain = slider_->value();
    // Returning true here lets a preview or commit go ahead with the copy already built.
    if (gain == builtGainDb_ && keptStart_ == wave_.GetKeptStart()) return true;
    const auto& listed = static_cast<const CWaveItem&>(*Row().Item());
    // Each build starts again from the row's listed item at the current output rate.
    const bool built = RebuildWave(wave_, listed, wave_.GetOutputRate(), gain, keptStart_) == kResultOk;
    // After a failure, builtGainDb_ still names the gain wave_ really has, which ShowClips and the
    // next comparison rely on.
    if (built) builtGainDb_ = gain;
    // Also after a failure: a drag moved the strip's mark, which goes back to the working copy's.
    keptStart_ = wave_.GetKeptStart();
    strip_->ShowSound(wave_);
    keptBox_->ShowSound(wave_);
    ShowClips();
    return built;
}

void CVolumeDlg::ShowClips() {
    // The strip counts the clipped samples of the kept part; the gain shown is the one those
    // samples were encoded with.
    clips_->setText(ClipStatement(strip_->ClippedSamples(), builtGainDb_));
}

void CVolumeDlg::StartPreview() {
    if (IsWave()) {
        // The preview plays only if the copy is up to date, using wave_'s own play time.
        if (UpdateWave()) Player().PlayWave(&wave_, wave_.GetPlayTime(), &Receiver());
    } else if (SetMasterVolume(smf_, slider_->value()) == kResultOk) {
        Player().PlayMidi(&smf_, Row().PlayTime(), &Receiver());
    }
}

void CVolumeDlg::EnableAdjusting(bool enabled) {
    slider_->setEnabled(enabled);
    for (QLabel* label : scaleLabels_) label->setEnabled(enabled);
    if (keptBox_) keptBox_->EnableAdjusting(enabled);
    if (strip_) strip_->SetMovable(enabled);
}

bool CVolumeDlg::Commit() {
    // Any gain still waiting for the timer is encoded before the copy is committed.
    if (IsWave()) return UpdateWave() && CommitWave(Row(), wave_) == kResultOk;
    if (SetMasterVolume(smf_, slider_->value()) != kResultOk) return false;
    // The copy is written into the row's item only after its volume has been set.
    static_cast<CSmfItem&>(*Row().Item()) = smf_;
    return true;
}

}  // namespace tonaro
