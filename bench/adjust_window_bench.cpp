// A rate click in the real Adjust Sampling Rate dialog on 17 s of 44.1 kHz stereo made with sox
// (the sound of adjust_bench), timed from the click to the end of the strip's repaint, beside the
// same click on the core alone (RebuildWave and the strip's columns) in the same run. The goal
// for a click with its redraw is 0.5 s.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>

#include "app/adjust/WaveformWidget.h"
#include "app/common/ModalSeams.h"
#include "app/common/ResourceIds.h"
#include "app/main/AudioListCtrl.h"
#include "app/main/AudioListModel.h"
#include "app/main/MainFrame.h"
#include "app/main/QuilletApp.h"
#include "app/main/QuilletVw.h"
#include "audio/WaveItem.h"
#include "palm/AudioRow.h"
#include "palm/WaveAdjustment.h"

namespace {

// Each rate is clicked this many times, and only the fastest time is kept.
constexpr int kRuns = 3;
// The list is run over again, so 44100 at its end also differs from the 22050 that starts the next
// run, and every click changes the rate.
constexpr uint32_t kRates[] = {22050, 11025, 8000, 44100};  // each differs from the one before

double Seconds(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    // The timer's nanoseconds are divided by 1e9 to give seconds.
    return double(timer.nsecsElapsed()) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    // These must be set before QApplication is built, because Qt reads the platform when the
    // application is constructed; no display or sound device is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication application(argc, argv);
    QTemporaryDir work;
    // Settings go to the temporary folder, so the run neither reads nor changes the user's
    // settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, work.filePath(QStringLiteral("settings")));
    tonaro::CModalSeams::SetTestMode(true);
    const QString path = work.filePath(QStringLiteral("long.wav"));
    const QString sox = QStringLiteral(
                            "sox -n -r 44100 -b 16 -c 2 '%1' synth 17 sawtooth 110-220 sine 440-3520 "
                            "tremolo 5 60 vol 0.6 >/dev/null 2>&1")
                            .arg(path);
    if (std::system(sox.toLocal8Bit().constData()) != 0) {
        std::fprintf(stderr, "sox failed\n");
        return 1;
    }

    tonaro::CQuilletApp program;
    // The sound made by sox is opened as the list's only file; row 0 is then selected so that the
    // adjust command acts on it.
    if (!program.InitInstance({path})) return 1;
    tonaro::CMainFrame& frame = *program.MainFrame();
    frame.View().List().selectRow(0);
    const tonaro::CAudioRow& row = *frame.View().Model().Row(0);
    // The cast relies on row 0 holding the WAVE file just added.
    const auto& listed = static_cast<const tonaro::CWaveItem&>(*row.Item());

    double dialog[std::size(kRates)], core[std::size(kRates)];
    // Starting at 1e9 lets the first measured time win the first std::min.
    std::fill(std::begin(dialog), std::end(dialog), 1e9);
    std::fill(std::begin(core), std::end(core), 1e9);
    size_t columns = 0;
    // The queued answer runs while the dialog is shown, so every click is measured on the live
    // dialog; returning Rejected closes the dialog without keeping the result.
    tonaro::CModalSeams::QueueDialogAnswer([&](QDialog& shown) {
        auto* strip = shown.findChild<tonaro::CWaveformWidget*>();
        // The core strip is built with the widget's column count, so both sides compute the same
        // number of columns.
        columns = strip->Columns().size();
        tonaro::CWaveItem working;
        working = listed;
        for (int run = 0; run < kRuns; ++run) {
            for (size_t i = 0; i < std::size(kRates); ++i) {
                auto* button = shown.findChild<QAbstractButton*>(QStringLiteral("rate%1").arg(kRates[i]));
                dialog[i] = std::min(dialog[i], Seconds([&] {
                                         button->click();
                                         // repaint() paints at once, unlike update(), so the
                                         // measured time includes drawing the strip.
                                         strip->repaint();
                                     }));
                core[i] = std::min(core[i], Seconds([&] {
                                       tonaro::RebuildWave(working, listed, kRates[i], 0);
                                       // The strip is a discarded temporary: only building its
                                       // columns is timed.
                                       tonaro::CWaveformStrip(working, columns);
                                   }));
            }
        }
        return int(QDialog::Rejected);
    });
    // Triggering the command opens the dialog, which runs the queued answer above.
    frame.Action(tonaro::ids::kCmdAdjustRate)->trigger();

    std::printf("17 s of 44.1 kHz stereo; a rate click, wall time, fastest of %d runs (the machine is shared)\n",
                kRuns);
    std::printf("%-18s %16s %14s %8s\n", "", "dialog+repaint", "core+strip", "ratio");
    for (size_t i = 0; i < std::size(kRates); ++i)
        std::printf("click %5u Hz     %14.3f s %12.3f s %7.2fx\n", kRates[i], dialog[i], core[i], dialog[i] / core[i]);
    std::printf("(strip of %zu columns)\n", columns);
    // A count of zero means the answer never saw the dialog's strip, so the bench fails.
    return columns > 0 ? 0 : 1;
}
