#pragma once

#include <QObject>
#include <cstdint>

class QDoubleSpinBox;
class QLabel;
class QLayout;
class QWidget;

namespace tonaro {

class CWaveItem;

// "Keep from: [12.35 s]": where the kept part of a long sound starts, in seconds of the whole
// sound, stepped with the arrow keys or typed. Disabled while the whole sound is kept.
class CKeptStartBox final : public QObject {
    Q_OBJECT

public:
    explicit CKeptStartBox(QWidget* parent);

    QLabel* Label() const { return label_; }
    QDoubleSpinBox* SpinBox() const { return spin_; }
    // Shows the item's kept start and the range it may move in.
    void ShowSound(const CWaveItem& item);
    void EnableAdjusting(bool enabled);

Q_SIGNALS:
    // The user chose that the kept part starts at `frame` of the whole sound.
    void KeptStartChosen(uint32_t frame);

private:
    void OnValueChanged(double seconds);

    QLabel* label_;
    QDoubleSpinBox* spin_;
    uint32_t rate_ = 0;  // frames per second of the whole sound
    uint32_t shownStart_ = 0;
    bool showing_ = false;  // set while ShowSound sets the value, which the user did not choose
    bool enabled_ = true;
};

}  // namespace tonaro
