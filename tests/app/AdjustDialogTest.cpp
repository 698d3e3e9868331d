#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <algorithm>
#include <functional>

#include "AppFixture.h"
#include "app/adjust/CaptionTitle.h"
#include "app/adjust/WaveformWidget.h"
#include "app/common/CellTexts.h"
#include "app/common/PlayEvents.h"
#include "app/common/ResourceIds.h"
#include "audio/File.h"
#include "preview/PreviewPlayer.h"

namespace tonaro::test {
namespace {

using Bytes = std::vector<uint8_t>;
const QColor kRed(255, 0, 0);

// The record's sound as a database holds it.
Bytes Payload(const CAudioRow& row) {
    CMemoryFile file;
    EXPECT_EQ(row.Item()->WritePayload(file), kResultOk);
    return file.Bytes();
}

template <typename T = QWidget>
T* Control(QDialog& dialog, const char* name) {
    T* control = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

QString Text(QDialog& dialog, const char* label) {
    return Control<QLabel>(dialog, label)->text();
}

bool IsRed(QDialog& dialog, const char* label) {
    return Control<QLabel>(dialog, label)->palette().color(QPalette::WindowText) == kRed;
}

// Clicks a button of the dialog; the dialog's result afterwards.
int Click(QDialog& dialog, const char* button) {
    Control<QAbstractButton>(dialog, button)->click();
    return dialog.result();
}

// A label that names a control looks as available as the control.
void ExpectLabelsFollowTheirControls(QDialog& dialog) {
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->buddy()) {
            EXPECT_EQ(label->isEnabled(), label->buddy()->isEnabled()) << label->text().toStdString();
        }
    }
}

std::vector<QString> EnabledRates(QDialog& dialog) {
    std::vector<QString> rates;
    for (const char* name : {"rate44100", "rate22050", "rate11025", "rate8000"})
        if (Control<QAbstractButton>(dialog, name)->isEnabled())
            rates.push_back(Control<QAbstractButton>(dialog, name)->text());
    return rates;
}

class AdjustDialogTest : public AppFixture {
protected:
    // Runs a command of the view with `answer` answering its dialog.
    void Adjust(int command, int row, const CModalSeams::DialogAnswer& answer) {
        Select(row);
        bool answered = false;
        CModalSeams::QueueDialogAnswer([&](QDialog& dialog) {
            answered = true;
            return answer(dialog);
        });
        Frame().Action(command)->trigger();
        EXPECT_TRUE(answered);
    }
    QString Cell(int row, int column) const { return Model().index(row, column).data().toString(); }
};

TEST_F(AdjustDialogTest, RateButtonsOfferTheFileRateAndBelow) {
    Start({File("a.wav", SquareWave(8000, 1, 800)), File("b.wav", SquareWave(11025, 1, 800)),
           File("c.wav", SquareWave(22050, 1, 800)), File("d.wav", SquareWave(44100, 1, 800))});
    const std::vector<std::vector<QString>> offered = {
        {"8.0"}, {"11.025", "8.0"}, {"22.05", "11.025", "8.0"}, {"44.1", "22.05", "11.025", "8.0"}};
    for (int row = 0; row < 4; ++row) {
        Adjust(ids::kCmdAdjustRate, row, [&](QDialog& dialog) {
            EXPECT_EQ(EnabledRates(dialog), offered[size_t(row)]) << row;
            ExpectLabelsFollowTheirControls(dialog);
            const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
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
        EXPECT_EQ(int(first.size()), strip->contentsRect().width());
        for (const char* rate : {"rate22050", "rate8000", "rate11025"}) Click(dialog, rate);
        EXPECT_TRUE(Control<QAbstractButton>(dialog, "rate11025")->isChecked());
        EXPECT_LT(Text(dialog, "convertedSizeValue").trimmed().split(' ')[0].toUInt(), loadedSize / 3);
        EXPECT_NE(strip->Columns(), first);
        return Click(dialog, "cancelButton");
    });
    EXPECT_EQ(Payload(*Model().Row(0)), loaded);
    EXPECT_EQ(Cell(0, CAudioListModel::kRate), "44.1 kHz");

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
    ASSERT_TRUE(Model().Row(0)->IsShortened());
    Adjust(ids::kCmdAdjustRate, 0, [&](QDialog& dialog) {
        EXPECT_TRUE(IsRed(dialog, "playTimeValue") && IsRed(dialog, "convertedSizeValue"));
        // Red is for the label at work; disabled, it looks like any disabled label.
        EXPECT_EQ(Control<QLabel>(dialog, "playTimeValue")->palette().color(QPalette::Disabled, QPalette::WindowText),
                  dialog.palette().color(QPalette::Disabled, QPalette::WindowText));
        EXPECT_LE(Text(dialog, "convertedSizeValue").trimmed().split(' ')[0].toUInt(), 64000u);
        Click(dialog, "rate22050");
        EXPECT_FALSE(IsRed(dialog, "playTimeValue") || IsRed(dialog, "convertedSizeValue"));
        EXPECT_EQ(Text(dialog, "playTimeValue"), "00:03");
        return Click(dialog, "okButton");
    });
    const CAudioRow& row = *Model().Row(0);
    EXPECT_FALSE(row.IsShortened());
    EXPECT_EQ(row.ConvertedSize(), 86 + row.Item()->GetRecordSize());
    EXPECT_EQ(Cell(0, CAudioListModel::kRate), "22.05 kHz");
    EXPECT_EQ(Cell(0, CAudioListModel::kPlayTime), "00:03");
    EXPECT_EQ(Cell(0, CAudioListModel::kSize), SizeText(row.ConvertedSize()));
    EXPECT_EQ(Frame().TotalPane()->text(), SizeText(row.ConvertedSize()));
}

TEST_F(AdjustDialogTest, TitlesNameTheEntryAndFitTheCaption) {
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
            return QDialog::Rejected;
        });
        Adjust(d.command, 1, [&](QDialog& dialog) {
            const QString title = dialog.windowTitle();
            EXPECT_TRUE(title.startsWith("WWW") && title.endsWith("..." + d.suffix)) << title.toStdString();
            EXPECT_LE(QFontMetrics(CaptionFont()).horizontalAdvance(title), dialog.width() - 4);
            EXPECT_LE(dialog.width(), dialog.screen()->availableGeometry().width());
            return QDialog::Rejected;
        });
    }
}

TEST_F(AdjustDialogTest, SliderRangeAndLabelsFollowTheEntryClass) {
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

// The value beside the slider is what OK applies, as the scale writes it, at every position.
TEST_F(AdjustDialogTest, TheVolumeValueFollowsEverySliderPosition) {
    Start({Song("Tune.mid"), File("Tone.wav", SquareWave(22050, 1, 800))});
    const std::function<QString(int)> kValueText[] = {
        [](int volume) { return QString::number(volume); },
        [](int decibels) { return (decibels > 0 ? "+" : "") + QString::number(decibels) + "dB"; }};
    for (int row = 0; row < 2; ++row) {
        Adjust(ids::kCmdAdjustVolume, row, [&](QDialog& dialog) {
            auto* slider = Control<QSlider>(dialog, "volumeSlider");
            if (!dialog.findChild<QLabel*>("volumeValue")) {
                ADD_FAILURE() << "no value beside the slider";
                return int(QDialog::Rejected);
            }
            EXPECT_EQ(Text(dialog, "volumeValue"), kValueText[row](slider->value()));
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
    Start({File("Tone.wav", SquareWave(22050, 2, 4410))});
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
        EXPECT_TRUE(WaitUntil([&] { return Text(dialog, "clipStatement") != "No sample clips"; }));
        EXPECT_EQ(Text(dialog, "clipStatement"), "5,512 samples clip at +12 dB");
        EXPECT_TRUE(anyClipped());
        slider->setValue(0);
        EXPECT_TRUE(WaitUntil([&] { return Text(dialog, "clipStatement") == "No sample clips"; }));
        EXPECT_FALSE(anyClipped());
        slider->setValue(12);
        return Click(dialog, "cancelButton");
    });
    EXPECT_EQ(Payload(*Model().Row(0)), loaded);
    EXPECT_EQ(Cell(0, CAudioListModel::kVolume), " 0 dB");
}

// What the dialogs commit is what the command line writes for the same settings.
TEST_F(AdjustDialogTest, CommittedSettingsEqualTheCommandLinesOutput) {
    const QString wave = File("Tone.wav", SquareWave(44100, 2, 22050, 12000));
    const QString song = Song("Tune.mid", 4);
    Start({wave, song});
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
    EXPECT_EQ(Cell(1, CAudioListModel::kVolume), " 64");

    const QString out = QDir(files_.path()).filePath("out");
    const struct {
        QString file;
        QStringList options;
        QString database;
    } kRuns[] = {{wave, {"--rate", "22050", "--volume", "6"}, "Tone.PDB"}, {song, {"--volume", "64"}, "Tune.PDB"}};
    for (int row = 0; row < 2; ++row) {
        const auto& run = kRuns[row];
        QProcess cli;
        cli.setStandardOutputFile(QProcess::nullDevice());
        cli.start(TONARO_BIN_DIR "/tonaro2-cli", QStringList{"convert", run.file, "-o", out} + run.options);
        ASSERT_TRUE(cli.waitForFinished());
        ASSERT_EQ(cli.exitCode(), 0) << run.database.toStdString();
        QFile database(QDir(out).filePath(run.database));
        ASSERT_TRUE(database.open(QIODevice::ReadOnly));
        const QByteArray written = database.readAll().mid(86 + 38);
        EXPECT_TRUE(Bytes(written.begin(), written.end()) == Payload(*Model().Row(row))) << run.database.toStdString();
    }
}

}  // namespace
}  // namespace tonaro::test
