/*
 * Drives the rate and volume adjust dialogs end to end through the frame's commands, on WAVE files
 * and songs that the fixture's Start loads. AdjustDialogTest::Adjust queues a callback that
 * inspects the modal dialog, finds controls by object name, clicks or sets them, and returns the
 * result code that closes it. After each dialog the test checks the list model's row: its cells,
 * its kept part and the bytes Payload serializes. Comparing those bytes shows that Cancel leaves
 * an entry untouched and that OK, Undo and Redo change it. The last test compares what the dialogs
 * commit with what the command-line converter writes for the same settings.
 */
#include <QAbstractButton>
#include <QAccessible>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QTest>
#include <algorithm>
#include <functional>
#include <utility>

#include "AppFixture.h"
#include "app/adjust/CaptionTitle.h"
#include "app/adjust/WaveformWidget.h"
#include "app/common/CellTexts.h"
#include "app/common/PlayEvents.h"
#include "app/common/ResourceIds.h"
#include "audio/File.h"
#include "audio/WaveItem.h"
#include "preview/PreviewPlayer.h"

namespace tonaro::test {
namespace {

using Bytes = std::vector<uint8_t>;
// The colour IsRed checks a label against; the match is exact, so any other shade of red reads as
// not red.
const QColor kRed(255, 0, 0);

// The record's sound as a database holds it.
Bytes Payload(const CAudioRow& row) {
    // Writes the item's payload into an in-memory file and returns its bytes, so two moments of a
    // row can be compared byte for byte; a failed write is reported without stopping the test.
    CMemoryFile file;
    EXPECT_EQ(row.Item()->WritePayload(file), kResultOk);
    return file.Bytes();
}

template <typename T = QWidget>
T* Control(QDialog& dialog, const char* name) {
    // findChild searches every descendant by object name; a missing control fails the test with
    // its name, and null is still returned to the caller.
    T* control = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

QString Text(QDialog& dialog, const char* label) {
    return Control<QLabel>(dialog, label)->text();
}

bool IsRed(QDialog& dialog, const char* label) {
    // Only the active WindowText colour is compared; the disabled colour group is checked
    // separately in the cut-sound test.
    return Control<QLabel>(dialog, label)->palette().color(QPalette::WindowText) == kRed;
}

// Clicks a button of the dialog; the dialog's result afterwards.
int Click(QDialog& dialog, const char* button) {
    // click() emits the button's signals synchronously, so the result read next already reflects
    // OK or Cancel; a button that leaves the dialog open leaves result() at whatever it held
    // before.
    Control<QAbstractButton>(dialog, button)->click();
    return dialog.result();
}

// A label that names a control looks as available as the control.
void ExpectLabelsFollowTheirControls(QDialog& dialog) {
    // Only labels with a buddy are checked; labels without one are skipped.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->buddy()) {
            EXPECT_EQ(label->isEnabled(), label->buddy()->isEnabled()) << label->text().toStdString();
        }
    }
}

std::vector<QString> EnabledRates(QDialog& dialog) {
    std::vector<QString> rates;
    // Highest rate first, matching the order of the expected lists in the first test.
    for (const char* name : {"rate44100", "rate22050", "rate11025", "rate8000"})
        if (Control<QAbstractButton>(dialog, name)->isEnabled())
            rates.push_back(Control<QAbstractButton>(dialog, name)->text());
    return rates;
}

// A 16-bit mono WAVE of `seconds` whose square wave grows louder each second, so that where a
// part starts shows in its level.
Bytes RisingWave(uint32_t rate, uint32_t seconds) {
    // SquareWave supplies the header and the frame count; each 16-bit sample from byte 44 on is
    // then overwritten, low byte first.
    Bytes wave = SquareWave(rate, 1, rate * seconds);
    for (uint32_t frame = 0; frame < rate * seconds; ++frame) {
        // Level rises by 3000 each whole second: frame 0 is at 2000 and second 7 at 23000, so an 8
        // s sound's tail is louder than its start.
        const int level = 2000 + 3000 * int(frame / rate);
        // The sign flips every 50 frames, a period of 100 frames; a negative level is stored as
        // its two's-complement 16-bit pattern.
        const auto sample = uint16_t(frame / 50 % 2 ? level : -level);
        wave[44 + 2 * frame] = uint8_t(sample);
        wave[45 + 2 * frame] = uint8_t(sample >> 8);
    }
    return wave;
}

const CWaveItem& WaveOf(const CAudioRow& row) {
    // Only for rows whose item is a CWaveItem, because static_cast does no runtime check.
    return static_cast<const CWaveItem&>(*row.Item());
}

int16_t Loudest(const std::vector<WaveformColumn>& columns, int begin, int end) {
    // Starts at zero, so an empty range, or one whose highs never rise above zero, gives 0.
    int16_t loudest = 0;
    for (int column = begin; column < end; ++column) loudest = std::max(loudest, columns[size_t(column)].high);
    return loudest;
}

class AdjustDialogTest : public AppFixture {
protected:
    // Runs a command of the view with `answer` answering its dialog.
    void Adjust(int command, int row, const CModalSeams::DialogAnswer& answer) {
        // The row is selected before the command fires, which is how `row` reaches the dialog.
        Select(row);
        bool answered = false;
        // The queued callback holds `answered` and `answer` by reference, so it must run while
        // Adjust is on the stack; the check below fails if trigger() shows no dialog.
        CModalSeams::QueueDialogAnswer([&](QDialog& dialog) {
            answered = true;
            return answer(dialog);
        });
        Frame().Action(command)->trigger();
        EXPECT_TRUE(answered);
    }
    // Display text of one model cell, as the list shows it.
    QString Cell(int row, int column) const { return Model().index(row, column).data().toString(); }
};

TEST_F(AdjustDialogTest, RateButtonsOfferTheFileRateAndBelow) {
    // Row n holds a file at the nth rate. Only that rate and those below it may be enabled, each
    // with one enabled kHz unit label, and 8 kHz starts checked only for the 8 kHz file.
    Start({File("a.wav", SquareWave(8000, 1, 800)), File("b.wav", SquareWave(11025, 1, 800)),
           File("c.wav", SquareWave(22050, 1, 800)), File("d.wav", SquareWave(44100, 1, 800))});
    const std::vector<std::vector<QString>> offered = {
        {"8.0"}, {"11.025", "8.0"}, {"22.05", "11.025", "8.0"}, {"44.1", "22.05", "11.025", "8.0"}};
    for (int row = 0; row < 4; ++row) {
        Adjust(ids::kCmdAdjustRate, row, [&](QDialog& dialog) {
            EXPECT_EQ(EnabledRates(dialog), offered[size_t(row)]) << row;
            ExpectLabelsFollowTheirControls(dialog);
            const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
            // For the 22.05 kHz file three rates are offered, so exactly three kHz labels must be
            // enabled.
            EXPECT_EQ(std::count_if(labels.begin(), labels.end(),
                                    [](const QLabel* label) { return label->text() == "kHz" && label->isEnabled(); }),
                      qsizetype(offered[size_t(row)].size()))
                << row;
            EXPECT_TRUE(Control<QAbstractButton>(dialog, "rate8000")->isChecked() == (row == 0));
            return Click(dialog, "cancelButton");
        });
    }
}

// Every click starts from the loaded PCM: 44.1 after 22.05 gives the bytes of the first load;
// Cancel after several clicks leaves the entry as it was.
TEST_F(AdjustDialogTest, RateClicksStartFromTheLoadedPcmAndCancelKeepsTheEntry) {
    Start({File("Tone.wav", SquareWave(44100, 2, 11025))});
    const Bytes loaded = Payload(*Model().Row(0));
    const uint32_t loadedSize = Model().Row(0)->ConvertedSize();
    Adjust(ids::kCmdAdjustRate, 0, [&](QDialog& dialog) {
        EXPECT_EQ(Text(dialog, "convertedSizeValue"), SizeText(loadedSize));
        const auto* strip = Control<CWaveformWidget>(dialog, "waveformStrip");
        const std::vector<WaveformColumn> first = strip->Columns();
        // One waveform column per pixel of the strip's contents.
        EXPECT_EQ(int(first.size()), strip->contentsRect().width());
        // The clicks end on 11.025 kHz after passing through 8 kHz, so a resample of an already
        // resampled copy would show in the size and columns.
        for (const char* rate : {"rate22050", "rate8000", "rate11025"}) Click(dialog, rate);
        EXPECT_TRUE(Control<QAbstractButton>(dialog, "rate11025")->isChecked());
        // 11.025 kHz keeps a quarter of the 44.1 kHz frames, so the leading number of the shown
        // size must fall below a third of the loaded size.
        EXPECT_LT(Text(dialog, "convertedSizeValue").trimmed().split(' ')[0].toUInt(), loadedSize / 3);
        EXPECT_NE(strip->Columns(), first);
        return Click(dialog, "cancelButton");
    });
    // After Cancel, both the payload and the rate cell are as loaded.
    EXPECT_EQ(Payload(*Model().Row(0)), loaded);
    EXPECT_EQ(Cell(0, CAudioListModel::kRate), "44.1 kHz");

    // 22.05 then 44.1 and OK: each click resamples the loaded PCM, so the committed bytes and size
    // equal the first load exactly.
    Adjust(ids::kCmdAdjustRate, 0, [&](QDialog& dialog) {
        Click(dialog, "rate22050");
        Click(dialog, "rate44100");
        return Click(dialog, "okButton");
    });
    EXPECT_EQ(Payload(*Model().Row(0)), loaded);
    EXPECT_EQ(Model().Row(0)->ConvertedSize(), loadedSize);
}

// 3 s of 44.1 kHz mono do not fit a database and are cut; at 22.05 kHz they fit. OK hands the
// result to the row, whose cells and the status bar's total follow.
TEST_F(AdjustDialogTest, ACutSoundShowsRedAndOkUpdatesTheRowAndTotal) {
    Start({File("Long.wav", SquareWave(44100, 1, 3 * 44100))});
    // The 3 × 44100 frames are already marked shortened on load.
    ASSERT_TRUE(Model().Row(0)->IsShortened());
    Adjust(ids::kCmdAdjustRate, 0, [&](QDialog& dialog) {
        EXPECT_TRUE(IsRed(dialog, "playTimeValue") && IsRed(dialog, "convertedSizeValue"));
        // Red is for the label at work; disabled, it looks like any disabled label.
        EXPECT_EQ(Control<QLabel>(dialog, "playTimeValue")->palette().color(QPalette::Disabled, QPalette::WindowText),
                  dialog.palette().color(QPalette::Disabled, QPalette::WindowText));
        // The cut sound's converted size must stay at or under 64000.
        EXPECT_LE(Text(dialog, "convertedSizeValue").trimmed().split(' ')[0].toUInt(), 64000u);
        Click(dialog, "rate22050");
        // At 22.05 kHz the 3 s fit, so neither label is red and the full time shows.
        EXPECT_FALSE(IsRed(dialog, "playTimeValue") || IsRed(dialog, "convertedSizeValue"));
        EXPECT_EQ(Text(dialog, "playTimeValue"), "00:03");
        return Click(dialog, "okButton");
    });
    const CAudioRow& row = *Model().Row(0);
    EXPECT_FALSE(row.IsShortened());
    // The row's size is the record size plus 86 bytes, the same 86 that the last test skips in a
    // written database.
    EXPECT_EQ(row.ConvertedSize(), 86 + row.Item()->GetRecordSize());
    EXPECT_EQ(Cell(0, CAudioListModel::kRate), "22.05 kHz");
    EXPECT_EQ(Cell(0, CAudioListModel::kPlayTime), "00:03");
    EXPECT_EQ(Cell(0, CAudioListModel::kSize), SizeText(row.ConvertedSize()));
    EXPECT_EQ(Frame().TotalPane()->text(), SizeText(row.ConvertedSize()));
}

TEST_F(AdjustDialogTest, TitlesNameTheEntryAndFitTheCaption) {
    // The second name is 40 W characters, too wide for the caption, so its title must be elided.
    Start({File("Tone.wav", SquareWave(22050, 1, 800)), File(QString(40, 'W') + ".wav", SquareWave(22050, 1, 800))});
    const struct {
        int command;
        QString suffix;
    } kDialogs[] = {{ids::kCmdAdjustRate, " - Adjust Sampling Rate"},
                    {ids::kCmdAdjustVolume, " - Volume Conversion Control"}};
    for (const auto& d : kDialogs) {
        Adjust(d.command, 0, [&](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Tone" + d.suffix);
            // Room for the whole title in a bold title bar beside its icon and buttons.
            QFont bold = CaptionFont();
            bold.setBold(true);
            EXPECT_GE(dialog.width(), QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) +
                                          3 * dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight));
            // Returning Rejected closes the dialog without touching any of its buttons.
            return QDialog::Rejected;
        });
        Adjust(d.command, 1, [&](QDialog& dialog) {
            const QString title = dialog.windowTitle();
            // Elision keeps the start of the name and the whole suffix, with "..." between them.
            EXPECT_TRUE(title.startsWith("WWW") && title.endsWith("..." + d.suffix)) << title.toStdString();
            // The regular-weight title must fit 4 pixels inside the dialog, and the dialog must
            // not be wider than the screen's available area.
            EXPECT_LE(QFontMetrics(CaptionFont()).horizontalAdvance(title), dialog.width() - 4);
            EXPECT_LE(dialog.width(), dialog.screen()->availableGeometry().width());
            return QDialog::Rejected;
        });
    }
}

TEST_F(AdjustDialogTest, SliderRangeAndLabelsFollowTheEntryClass) {
    // Row 0 is a song, row 1 a WAVE file.
    Start({Song("Tune.mid"), File("Tone.wav", SquareWave(22050, 1, 800))});
    const struct {
        int minimum, maximum, value;
        QString low, middle, high;
        bool strip;
    } kCases[] = {{0, 127, 127, "0", "64", "127", false}, {-12, 12, 0, "-12dB", "0dB", "+12dB", true}};
    for (int row = 0; row < 2; ++row) {
        const auto& c = kCases[row];
        Adjust(ids::kCmdAdjustVolume, row, [&](QDialog& dialog) {
            const QSlider* slider = Control<QSlider>(dialog, "volumeSlider");
            EXPECT_EQ(slider->minimum(), c.minimum);
            EXPECT_EQ(slider->maximum(), c.maximum);
            EXPECT_EQ(slider->value(), c.value);
            EXPECT_EQ(Text(dialog, "lowLabel"), c.low);
            EXPECT_EQ(Text(dialog, "middleLabel"), c.middle);
            EXPECT_EQ(Text(dialog, "highLabel"), c.high);
            EXPECT_EQ(dialog.findChild<CWaveformWidget*>() != nullptr, c.strip) << row;
            return QDialog::Rejected;
        });
    }
}

// A screen reader names every control of both dialogs that is no button or label: the slider,
// the strip and the kept part's start, for a song and for a sound.
TEST_F(AdjustDialogTest, EveryControlHasAnAccessibleName) {
    Start({Song("Tune.mid"), File("Tone.wav", SquareWave(22050, 1, 800))});
    // Volume for both rows, rate only for the sound.
    for (const auto& [command, row] : {std::pair{ids::kCmdAdjustVolume, 0}, std::pair{ids::kCmdAdjustVolume, 1},
                                       std::pair{ids::kCmdAdjustRate, 1}}) {
        Adjust(command, row, [&](QDialog& dialog) -> int {
            int named = 0;
            for (QWidget* control : dialog.findChildren<QWidget*>()) {
                // Only sliders, spin boxes and the strip are checked; every other widget is
                // skipped.
                if (!qobject_cast<QAbstractSlider*>(control) && !qobject_cast<QAbstractSpinBox*>(control) &&
                    !qobject_cast<CWaveformWidget*>(control))
                    continue;
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
                EXPECT_TRUE(accessible && !accessible->text(QAccessible::Name).isEmpty())
                    << control->objectName().toStdString() << " in " << dialog.windowTitle().toStdString();
                ++named;
            }
            // Fails if the filter matched nothing, which would otherwise let the test pass
            // vacuously.
            EXPECT_GT(named, 0);
            return QDialog::Rejected;
        });
    }
}

// The value beside the slider is what OK applies, as the scale writes it, at every position.
TEST_F(AdjustDialogTest, TheVolumeValueFollowsEverySliderPosition) {
    Start({Song("Tune.mid"), File("Tone.wav", SquareWave(22050, 1, 800))});
    // Index 0 formats a song's plain volume, index 1 a sound's decibels, with a plus above zero:
    // 12 gives +12dB, -3 gives -3dB and 0 gives 0dB.
    const std::function<QString(int)> kValueText[] = {
        [](int volume) { return QString::number(volume); },
        [](int decibels) { return (decibels > 0 ? "+" : "") + QString::number(decibels) + "dB"; }};
    for (int row = 0; row < 2; ++row) {
        Adjust(ids::kCmdAdjustVolume, row, [&](QDialog& dialog) {
            auto* slider = Control<QSlider>(dialog, "volumeSlider");
            // The label is looked up first, so a missing one fails once and returns before Text
            // reaches it.
            if (!dialog.findChild<QLabel*>("volumeValue")) {
                ADD_FAILURE() << "no value beside the slider";
                // Both returns are int, so the lambda deduces a single return type.
                return int(QDialog::Rejected);
            }
            EXPECT_EQ(Text(dialog, "volumeValue"), kValueText[row](slider->value()));
            // Every position from minimum to maximum is set with no waiting, so the label must
            // update synchronously on setValue.
            for (int value = slider->minimum(); value <= slider->maximum(); ++value) {
                slider->setValue(value);
                EXPECT_EQ(Text(dialog, "volumeValue"), kValueText[row](value)) << value;
            }
            return int(QDialog::Rejected);
        });
    }
}

// While the preview plays, nothing changes the working copy; Stop and the end of the sound give
// the controls back. The time label counts with the player's messages.
TEST_F(AdjustDialogTest, PlayingDisablesTheRatesAndTheSlider) {
    // 4410 frames at 22050 Hz last 0.2 s, which the volume pass waits out.
    Start({File("Tone.wav", SquareWave(22050, 2, 4410))});
    // Play can only be expected to start if the player is ready.
    ASSERT_TRUE(View().Player().IsReady());
    const struct {
        int command;
        const char* control;
        bool toTheEnd;
    } kDialogs[] = {{ids::kCmdAdjustRate, "rate22050", false}, {ids::kCmdAdjustVolume, "volumeSlider", true}};
    for (const auto& d : kDialogs) {
        Adjust(d.command, 0, [&](QDialog& dialog) {
            QWidget* adjusting = Control(dialog, d.control);
            auto* play = Control<QPushButton>(dialog, "playButton");
            auto* stop = Control<QPushButton>(dialog, "stopButton");
            // Before playing, Play is the default button and Stop is disabled; playing must swap
            // both.
            EXPECT_TRUE(play->isDefault() && !stop->isEnabled());
            play->click();
            EXPECT_TRUE(View().Player().IsPlaying());
            EXPECT_TRUE(!adjusting->isEnabled() && stop->isEnabled() && stop->isDefault() && !play->isDefault());
            ExpectLabelsFollowTheirControls(dialog);
            if (auto* value = dialog.findChild<QLabel*>("volumeValue")) {
                EXPECT_FALSE(value->isEnabled());
            }
            if (d.toTheEnd) {
                EXPECT_TRUE(WaitUntil([&] { return !stop->isEnabled(); }));  // the sound lasts 0.2 s
            } else {
                stop->click();
            }
            EXPECT_FALSE(View().Player().IsPlaying());
            EXPECT_TRUE(adjusting->isEnabled() && !stop->isEnabled() && play->isDefault());
            // The posted kWmPlayTime event carrying 90 is delivered by processEvents, and the
            // label must then read 01:30.
            QCoreApplication::postEvent(&dialog, new CPlayEvent(kWmPlayTime, 90));
            QCoreApplication::processEvents();
            EXPECT_EQ(Text(dialog, "timeLabel"), "01:30");
            return Click(dialog, "cancelButton");
        });
    }
    EXPECT_EQ(PlayTimeText(90500), "01:30");
}

// A WAVE entry's gain at +12 dB clips a loud square wave; the strip marks it and the dialog counts
// it. Cancel keeps the entry.
TEST_F(AdjustDialogTest, VolumeDialogCountsTheSamplesThatClip) {
    // 5512 mono frames at amplitude 30000. +12 dB multiplies by about four, which pushes every
    // square-wave sample past the 16-bit range, so all 5,512 clip.
    Start({File("Loud.wav", SquareWave(22050, 1, 5512, 30000))});
    const Bytes loaded = Payload(*Model().Row(0));
    Adjust(ids::kCmdAdjustVolume, 0, [&](QDialog& dialog) {
        auto* slider = Control<QSlider>(dialog, "volumeSlider");
        const auto* strip = Control<CWaveformWidget>(dialog, "waveformStrip");
        const auto anyClipped = [strip] {
            return std::any_of(strip->Columns().begin(), strip->Columns().end(),
                               [](const WaveformColumn& column) { return column.clipped; });
        };
        EXPECT_EQ(Text(dialog, "clipStatement"), "No sample clips");
        EXPECT_FALSE(anyClipped());
        slider->setValue(12);
        // The clip count updates after setValue returns, hence the waits.
        EXPECT_TRUE(WaitUntil([&] { return Text(dialog, "clipStatement") != "No sample clips"; }));
        EXPECT_EQ(Text(dialog, "clipStatement"), "5,512 samples clip at +12 dB");
        EXPECT_TRUE(anyClipped());
        slider->setValue(0);
        EXPECT_TRUE(WaitUntil([&] { return Text(dialog, "clipStatement") == "No sample clips"; }));
        EXPECT_FALSE(anyClipped());
        // +12 dB is left set before Cancel, so the checks below show that Cancel drops even a
        // change the dialog still holds.
        slider->setValue(12);
        return Click(dialog, "cancelButton");
    });
    EXPECT_EQ(Payload(*Model().Row(0)), loaded);
    // The volume cell keeps its loaded text, including its leading space.
    EXPECT_EQ(Cell(0, CAudioListModel::kVolume), " 0 dB");
}

// 8 s at 22.05 kHz keep their first 5.8 s. Both dialogs draw the whole sound, the louder tail
// too, and mark the kept part: its columns from the start to where the part ends, shaded.
TEST_F(AdjustDialogTest, TheStripShowsTheWholeSoundWithTheKeptPartMarked) {
    Start({File("Rising.wav", RisingWave(22050, 8))});
    const CWaveItem& loaded = WaveOf(*Model().Row(0));
    // 8 × 22050 = 176400 frames in all.
    ASSERT_EQ(loaded.GetWholeFrames(), 8u * 22050);
    ASSERT_TRUE(loaded.IsShortened());
    for (const int command : {ids::kCmdAdjustRate, ids::kCmdAdjustVolume}) {
        Adjust(command, 0, [&](QDialog& dialog) {
            auto* strip = Control<CWaveformWidget>(dialog, "waveformStrip");
            const int width = strip->contentsRect().width();
            // The kept end in pixels is kept frames × width ÷ whole frames, rounded up: 127890
            // kept frames (5.8 s) on a 400-pixel strip give exactly 290.
            const uint64_t keptEnd = uint64_t(loaded.GetKeptFrames()) * uint64_t(width);
            EXPECT_EQ(strip->KeptBegin(), 0);
            EXPECT_EQ(strip->KeptEnd(), int((keptEnd + loaded.GetWholeFrames() - 1) / loaded.GetWholeFrames()));
            // 5.8 of 8 s is 0.725 of the width, under three quarters.
            EXPECT_LT(strip->KeptEnd(), width * 3 / 4);
            // The tail after the kept end is louder than any column of the kept part, which proves
            // the cut-off part is drawn too.
            EXPECT_GT(Loudest(strip->Columns(), strip->KeptEnd(), width),
                      Loudest(strip->Columns(), 0, strip->KeptEnd()));
            const QImage image = strip->grab().toImage();
            // One pixel below the top, the first column and the first column after the kept end
            // must differ in colour: the kept part is shaded.
            const int top = strip->contentsRect().top() + 1;
            EXPECT_NE(image.pixelColor(strip->contentsRect().left() + 1, top),
                      image.pixelColor(strip->contentsRect().left() + strip->KeptEnd() + 1, top));

            auto* start = Control<QDoubleSpinBox>(dialog, "keptStartBox");
            EXPECT_TRUE(start->isEnabled());
            EXPECT_FALSE(start->accessibleName().isEmpty());
            EXPECT_EQ(Control<QLabel>(dialog, "keptStartLabel")->buddy(), start);
            EXPECT_EQ(start->value(), 0.0);
            // The latest start still leaves a full kept part: (whole − kept) frames in seconds,
            // about 2.2 s.
            EXPECT_NEAR(start->maximum(), double(loaded.GetWholeFrames() - loaded.GetKeptFrames()) / 22050, 0.01);
            return Click(dialog, "cancelButton");
        });
    }
}

// A sound that fits whole has nothing to choose: the whole strip is the kept part.
TEST_F(AdjustDialogTest, ASoundThatFitsKeepsItAllAndOffersNoStart) {
    // 1 s at 22.05 kHz fits whole.
    Start({File("Tone.wav", SquareWave(22050, 1, 22050))});
    Adjust(ids::kCmdAdjustRate, 0, [&](QDialog& dialog) {
        const auto* strip = Control<CWaveformWidget>(dialog, "waveformStrip");
        EXPECT_EQ(strip->KeptBegin(), 0);
        EXPECT_EQ(strip->KeptEnd(), strip->contentsRect().width());
        EXPECT_FALSE(Control<QDoubleSpinBox>(dialog, "keptStartBox")->isEnabled());
        return Click(dialog, "cancelButton");
    });
}

// The arrow keys, a typed start and a drag on the strip move the kept part; the strip, the box
// and what plays follow. Cancel keeps the former part, OK the new one, Undo brings the former back.
TEST_F(AdjustDialogTest, KeysTypingAndADragMoveTheKeptPart) {
    Start({File("Rising.wav", RisingWave(22050, 8))});
    const Bytes loaded = Payload(*Model().Row(0));
    // Whole frames, used to turn the drag's pixel distance into a start frame.
    const uint32_t whole = WaveOf(*Model().Row(0)).GetWholeFrames();
    const struct {
        const char* how;
        int command;
        std::function<void(QDialog&)> move;
        uint32_t start;  // frames of the whole sound
    } kMoves[] = {
        {"ten arrow keys", ids::kCmdAdjustRate,
         [](QDialog& dialog) {
             auto* box = Control<QDoubleSpinBox>(dialog, "keptStartBox");
             box->setFocus();
             for (int step = 0; step < 10; ++step) QTest::keyClick(box, Qt::Key_Up);
         },
         22050},
        {"typed, then Enter", ids::kCmdAdjustVolume,
         [](QDialog& dialog) {
             auto* box = Control<QDoubleSpinBox>(dialog, "keptStartBox");
             box->setFocus();
             // The typed 2 replaces the selected value, and Return commits 2 s, 44100 frames.
             box->selectAll();
             QTest::keyClicks(box, "2");
             QTest::keyClick(box, Qt::Key_Return);
         },
         2 * 22050},
        {"a drag", ids::kCmdAdjustRate,
         [](QDialog& dialog) {
             auto* strip = Control<CWaveformWidget>(dialog, "waveformStrip");
             // The drag starts 10 pixels in and moves an eighth of the contents width; its start
             // of 0 in the table means the expected frame is computed from that width.
             const QPoint from = strip->contentsRect().topLeft() + QPoint(10, 5);
             const QPoint to = from + QPoint(strip->contentsRect().width() / 8, 0);
             QTest::mousePress(strip, Qt::LeftButton, {}, from);
             QTest::mouseMove(strip, to);
             QTest::mouseRelease(strip, Qt::LeftButton, {}, to);
         },
         0},
    };
    for (const auto& m : kMoves) {
        SCOPED_TRACE(m.how);
        uint32_t moved = 0;
        Bytes movedPayload;
        // Each move runs twice from kept start 0: Cancel first, then OK.
        for (const bool ok : {false, true}) {
            Adjust(m.command, 0, [&](QDialog& dialog) {
                auto* strip = Control<CWaveformWidget>(dialog, "waveformStrip");
                const std::vector<WaveformColumn> before = strip->Columns();
                m.move(dialog);
                // The drag moves by an eighth of the strip, whatever its width in pixels.
                const int width = strip->contentsRect().width();
                // For example, with width 400: 400 / 8 = 50 pixels, and 50 × 176400 ÷ 400 = 22050
                // frames.
                moved = m.start ? m.start : uint32_t(uint64_t(width / 8) * whole / uint64_t(width));
                // The strip's kept begin is that start mapped back to pixels, rounded down.
                EXPECT_EQ(strip->KeptBegin(), int(uint64_t(moved) * uint64_t(width) / whole));
                // The box shows seconds, and must agree within 5 ms.
                EXPECT_NEAR(Control<QDoubleSpinBox>(dialog, "keptStartBox")->value(), moved / 22050.0, 0.005);
                EXPECT_NE(strip->Columns(), before);
                if (!ok) return Click(dialog, "cancelButton");
                auto* play = Control<QPushButton>(dialog, "playButton");
                // Starts playback if it is not already running, so OK is pressed while the preview
                // plays.
                if (!View().Player().IsPlaying()) play->click();
                EXPECT_TRUE(View().Player().IsPlaying());
                return Click(dialog, "okButton");
            });
            const CWaveItem& listed = WaveOf(*Model().Row(0));
            if (!ok) {
                EXPECT_EQ(listed.GetKeptStart(), 0u);
                EXPECT_EQ(Payload(*Model().Row(0)), loaded);
            } else {
                EXPECT_EQ(listed.GetKeptStart(), moved);
                movedPayload = Payload(*Model().Row(0));
                EXPECT_NE(movedPayload, loaded);
            }
        }
        // Undo, redo, then undo again: the last undo puts the entry back at start 0, so the next
        // move begins as the first did.
        Frame().Action(ids::kCmdUndo)->trigger();
        EXPECT_EQ(WaveOf(*Model().Row(0)).GetKeptStart(), 0u);
        EXPECT_EQ(Payload(*Model().Row(0)), loaded);
        Frame().Action(ids::kCmdRedo)->trigger();
        EXPECT_EQ(WaveOf(*Model().Row(0)).GetKeptStart(), moved);
        EXPECT_EQ(Payload(*Model().Row(0)), movedPayload);
        Frame().Action(ids::kCmdUndo)->trigger();
    }
}

// What the dialogs commit is what the command line writes for the same settings.
TEST_F(AdjustDialogTest, CommittedSettingsEqualTheCommandLinesOutput) {
    // 44.1 kHz at amplitude 12000.
    const QString wave = File("Tone.wav", SquareWave(44100, 2, 22050, 12000));
    const QString song = Song("Tune.mid", 4);
    Start({wave, song});
    // The rate is committed first; the volume of both rows follows.
    Adjust(ids::kCmdAdjustRate, 0, [](QDialog& dialog) {
        Click(dialog, "rate22050");
        return Click(dialog, "okButton");
    });
    const struct { int row, value; } kVolumes[] = {{0, 6}, {1, 64}};
    for (const auto& v : kVolumes) {
        Adjust(ids::kCmdAdjustVolume, v.row, [&](QDialog& dialog) {
            Control<QSlider>(dialog, "volumeSlider")->setValue(v.value);
            return Click(dialog, "okButton");
        });
    }
    EXPECT_EQ(Cell(0, CAudioListModel::kVolume), "+6 dB");
    // A song's volume cell shows a plain number with a leading space.
    EXPECT_EQ(Cell(1, CAudioListModel::kVolume), " 64");

    // The output directory lies inside the fixture's files_ directory.
    const QString out = QDir(files_.path()).filePath("out");
    const struct {
        QString file;
        QStringList options;
        QString database;
    } kRuns[] = {{wave, {"--rate", "22050", "--volume", "6"}, "Tone.PDB"}, {song, {"--volume", "64"}, "Tune.PDB"}};
    for (int row = 0; row < 2; ++row) {
        const auto& run = kRuns[row];
        QProcess cli;
        // The converter's standard output is discarded.
        cli.setStandardOutputFile(QProcess::nullDevice());
        // convert runs with the same file and the same options the dialogs set, writing into `out`
        // the database named in kRuns.
        cli.start(TONARO_BIN_DIR "/tonaro2-cli", QStringList{"convert", run.file, "-o", out} + run.options);
        // waitForFinished uses its default timeout; each ASSERT ends the test at the first
        // failure.
        ASSERT_TRUE(cli.waitForFinished());
        ASSERT_EQ(cli.exitCode(), 0) << run.database.toStdString();
        QFile database(QDir(out).filePath(run.database));
        ASSERT_TRUE(database.open(QIODevice::ReadOnly));
        // Skips the first 86 + 38 bytes of the written database and compares the rest with the
        // row's payload.
        const QByteArray written = database.readAll().mid(86 + 38);
        EXPECT_TRUE(Bytes(written.begin(), written.end()) == Payload(*Model().Row(row))) << run.database.toStdString();
    }
}

}  // namespace
}  // namespace tonaro::test
