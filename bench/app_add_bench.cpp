// Adds 200 MIDI files through the real window (offscreen) and prints the time beside the time
// `tonaro2-cli convert` takes to load and write the same files, for small alarm tunes and for
// copies of the packaged planetblupi songs (long songs that are cut to fit). Then adds a 17-second
// 44.1 kHz stereo WAVE file and prints how often the progress window was repainted meanwhile:
// the longest gap between two paints, beside the time the whole file took.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/common/ModalSeams.h"
#include "app/common/ProgressDlg.h"
#include "app/main/AudioListModel.h"
#include "app/main/MainFrame.h"
#include "app/main/QuilletApp.h"
#include "app/main/QuilletVw.h"

namespace {

// Number of files in each set; the packaged songs are cycled to reach it.
constexpr int kFiles = 200;

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

// A tune of 16 notes at division 96 and the default tempo, 4 seconds long.
QByteArray AlarmTune(int variant) {
    QByteArray track;
    for (int note = 0; note < 16; ++note) {
        // Keys fall in 60..83, and the variant shifts them, so the tunes differ from one another.
        const char key = char(60 + (note * 5 + variant) % 24);
        // Delta 0, then note on (status 0x90) with velocity 0x64.
        track.append(QByteArray("\x00\x90", 2)).append(key).append('\x64');
        // After a delta of 0x30 = 48 ticks, note off (0x80). 16 notes × 48 ticks = 768 ticks,
        // which is 8 quarter notes at division 96, or 4 s at the default 120 beats per minute.
        track.append(QByteArray("\x30\x80", 2)).append(key).append('\x40');
    }
    // The end-of-track meta event, which closes the track.
    track.append(QByteArray("\x00\xFF\x2F\x00", 4));
    // Header chunk of length 6, format 0, one track, division 0x0060 = 96, followed by the track
    // chunk's tag.
    QByteArray smf("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60MTrk", 18);
    const auto size = uint32_t(track.size());
    // The track length is written big-endian, as the SMF format requires.
    smf.append(char(size >> 24)).append(char(size >> 16)).append(char(size >> 8)).append(char(size));
    return smf + track;
}

QByteArray LongWave() {
    // Each frame takes 4 bytes: two channels of 16 bits each.
    constexpr uint32_t kRate = 44100, kFrames = 17 * kRate;
    QByteArray data(int(kFrames * 4), '\0');
    auto* samples = reinterpret_cast<int16_t*>(data.data());
    for (uint32_t i = 0; i < kFrames; ++i) {
        const double t = double(i) / kRate;
        // Each side is a slowly rising sweep (220 Hz on the left, 330 Hz on the right), with an
        // amplitude of 9000, well inside the int16_t range.
        samples[2 * i] = int16_t(9000 * std::sin(2 * M_PI * (220 + 40 * t) * t));
        samples[2 * i + 1] = int16_t(9000 * std::sin(2 * M_PI * (330 + 25 * t) * t));
    }
    // PCM format 1 with 2 channels; the four dots hold the place of the RIFF size, which is filled
    // in next.
    QByteArray header("RIFF....WAVEfmt \x10\x00\x00\x00\x01\x00\x02\x00", 24);
    auto le32 = [](uint32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    // The RIFF size is everything after its own 8 bytes: the 36 header bytes that follow plus the
    // data.
    header.replace(4, 4, le32(36 + data.size()));
    // Byte rate is rate × 4 and block align is 4, at 16 bits per sample.
    header += le32(kRate) + le32(kRate * 4) + QByteArray("\x04\x00\x10\x00", 4) + "data" + le32(data.size());
    return header + data;
}

double AddThroughWindow(const QStringList& paths, int& rows) {
    // A new application for each call starts every run with an empty list; only AddFiles falls
    // inside the timed span.
    tonaro::CQuilletApp program;
    program.InitInstance({});
    QElapsedTimer timer;
    timer.start();
    program.MainFrame()->AddFiles(paths);
    const double seconds = timer.nsecsElapsed() / 1e9;
    rows = program.MainFrame()->View().Model().rowCount();
    return seconds;
}

double ConvertWithCli(const QStringList& paths, const QString& out) {
    // TONARO_BIN_DIR comes from the build; each path is quoted in single quotes for the shell.
    QString command = QStringLiteral(TONARO_BIN_DIR "/tonaro2-cli convert -o '%1'").arg(out);
    for (const QString& path : paths) command += QStringLiteral(" '%1'").arg(path);
    QElapsedTimer timer;
    timer.start();
    // A failed convert is reported, but its time is still returned and counted.
    if (std::system((command + " >/dev/null 2>&1").toLocal8Bit().constData()) != 0)
        std::fprintf(stderr, "tonaro2-cli convert failed\n");
    return timer.nsecsElapsed() / 1e9;
}

// Times between paints of the progress window.
class PaintGaps final : public QObject {
public:
    PaintGaps() {
        // The filter is installed on the whole application, so paints of any progress window are
        // seen; the destructor removes it.
        qApp->installEventFilter(this);
        timer_.start();
    }
    ~PaintGaps() override { qApp->removeEventFilter(this); }
    qint64 LongestMs() const { return longest_; }
    int Paints() const { return paints_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && qobject_cast<tonaro::CProgressDlg*>(watched)) {
            const qint64 now = timer_.elapsed();
            // The first paint only sets last_; gaps are measured from the second paint on.
            if (paints_++) longest_ = std::max(longest_, now - last_);
            last_ = now;
        }
        // Returning false lets the paint go on to the window.
        return false;
    }

private:
    QElapsedTimer timer_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
    int paints_ = 0;
};

// The offscreen platform cannot raise windows; its notes about that would bury the figures.
void DropPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Only messages that begin with this text are dropped; everything else goes to Qt's normal
    // output.
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    qt_message_output(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    // The handler is installed before QApplication exists, so notes printed during startup are
    // filtered too.
    qInstallMessageHandler(DropPlatformNotes);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication application(argc, argv);
    QTemporaryDir work;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, work.filePath("settings"));
    tonaro::CModalSeams::SetTestMode(true);

    const QDir songs(QStringLiteral("/usr/share/planetblupi/music"));
    const QStringList packaged = songs.entryList({QStringLiteral("*.mid")}, QDir::Files, QDir::Name);
    struct Set {
        const char* name;
        QStringList paths;
    } sets[] = {{"alarm tunes", {}}, {"planetblupi songs", {}}};
    QDir().mkpath(work.filePath("tunes"));
    QDir().mkpath(work.filePath("songs"));
    for (int i = 0; i < kFiles; ++i) {
        sets[0].paths << work.filePath(QStringLiteral("tunes/tune%1.mid").arg(i, 3, 10, QChar('0')));
        Write(sets[0].paths.back(), AlarmTune(i));
        // Without packaged songs the second set stays empty and is skipped when printing.
        if (packaged.isEmpty()) continue;
        sets[1].paths << work.filePath(QStringLiteral("songs/song%1.mid").arg(i, 3, 10, QChar('0')));
        // Song i is a copy of packaged song i modulo their count, so a few songs make up 200
        // files.
        QFile::copy(songs.filePath(packaged[i % packaged.size()]), sets[1].paths.back());
    }

    std::printf("Adding %d MIDI files (best of 3 runs each)\n", kFiles);
    std::printf("%-20s %12s %14s %8s\n", "files", "window (s)", "cli convert (s)", "ratio");
    for (const Set& set : sets) {
        if (set.paths.isEmpty()) continue;
        double window = 1e9, cli = 1e9;
        int rows = 0;
        for (int run = 0; run < 3; ++run) {
            window = std::min(window, AddThroughWindow(set.paths, rows));
            // Each run writes to its own folder, which is removed afterwards so it does not pile
            // up in the work folder.
            const QString out = work.filePath(QStringLiteral("out%1").arg(run));
            cli = std::min(cli, ConvertWithCli(set.paths, out));
            QDir(out).removeRecursively();
        }
        std::printf("%-20s %12.3f %14.3f %8.2f   (%d rows)\n", set.name, window, cli, window / cli, rows);
    }

    const QString wave = work.filePath(QStringLiteral("long.wav"));
    Write(wave, LongWave());
    // Created just before the WAVE file is added, so its filter and timer cover only that add and
    // the new window's start.
    PaintGaps gaps;
    int rows = 0;
    const double seconds = AddThroughWindow({wave}, rows);
    std::printf("\n17 s of 44.1 kHz stereo added in %.3f s; progress window painted %d times, longest gap %lld ms\n",
                seconds, gaps.Paints(), static_cast<long long>(gaps.LongestMs()));
    // Succeeds only when the WAVE file gave exactly one row.
    return rows == 1 ? 0 : 1;
}
