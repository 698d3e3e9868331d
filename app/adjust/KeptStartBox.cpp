/*
 * Pairs a label with a seconds spin box for where the kept part starts, and reports the user's new
 * start as a frame. ShowSound must run before an edit counts: it stores the rate and the shown
 * start that OnValueChanged converts and compares with, and its showing_ flag keeps its own
 * setValue from being reported.
 */
#include "app/adjust/KeptStartBox.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <cmath>

#include "app/adjust/KeptPart.h"
#include "app/common/StringTable.h"
#include "audio/WaveItem.h"

namespace tonaro {

namespace {

constexpr int kDecimals = 2;
constexpr double kStepSeconds = 0.1;

}  // namespace

CKeptStartBox::CKeptStartBox(QWidget* parent)
    : QObject(parent),
      label_(new QLabel(LoadStr(TemplateText::kKeptStartLabel), parent)),
      spin_(new QDoubleSpinBox(parent)) {
    label_->setObjectName(QStringLiteral("keptStartLabel"));
    spin_->setObjectName(QStringLiteral("keptStartBox"));
    spin_->setAccessibleName(LoadStr(TemplateText::kKeptStartName));
    spin_->setDecimals(kDecimals);
    spin_->setSingleStep(kStepSeconds);
    spin_->setSuffix(LoadStr(TemplateText::kSecondsSuffix));
    spin_->setAlignment(Qt::AlignRight);
    // A typed start takes effect on Enter or when the focus leaves, not at each digit.
    spin_->setKeyboardTracking(false);
    label_->setBuddy(spin_);
    connect(spin_, &QDoubleSpinBox::valueChanged, this, &CKeptStartBox::OnValueChanged);
}

void CKeptStartBox::ShowSound(const CWaveItem& item) {
    rate_ = item.GetWholeFormat().samplesPerSec;
    shownStart_ = item.GetKeptStart();
    // Seconds per frame; a zero rate gives a range of 0..0, which EnableAdjusting turns into a
    // disabled box.
    const double seconds = rate_ ? 1.0 / rate_ : 0.0;
    showing_ = true;
    spin_->setRange(0.0, LatestKeptStart(item) * seconds);
    spin_->setValue(shownStart_ * seconds);
    showing_ = false;
    // Applied again because the new range may now be zero or non-zero.
    EnableAdjusting(enabled_);
}

void CKeptStartBox::EnableAdjusting(bool enabled) {
    enabled_ = enabled;
    // A maximum of zero means the part has no later start it could move to.
    const bool movable = enabled && spin_->maximum() > 0.0;
    spin_->setEnabled(movable);
    label_->setEnabled(movable);
}

void CKeptStartBox::OnValueChanged(double seconds) {
    if (showing_ || rate_ == 0) return;
    // Rounded to the nearest frame; for example, 1.5 s at 8000 frames per second gives 12000.
    const auto frame = uint32_t(std::lround(seconds * rate_));
    // A value that rounds back to the shown start is not reported as a choice.
    if (frame != shownStart_) Q_EMIT KeptStartChosen(frame);
}

}  // namespace tonaro
