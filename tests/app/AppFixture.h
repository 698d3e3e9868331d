/*
 * Builds test inputs and a fixture that runs the real application inside a test. ChordSong and
 * SquareWave produce a small MIDI song and a 16-bit PCM WAVE file as bytes. File writes them into
 * the fixture's temporary folder for Start to open. SetUp points user settings at a second
 * temporary folder before Start creates the application, and the accessors from Frame down are
 * valid only after Start. ProgressWindowWatch watches every event of the application and hands
 * each progress window to a callback as it is shown.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/common/ModalSeams.h"
#include "app/instance/InstanceServer.h"
#include "app/main/AudioListCtrl.h"
#include "app/main/AudioListModel.h"
#include "app/main/MainFrame.h"
#include "app/main/QuilletApp.h"
#include "app/main/QuilletVw.h"
#include "audio/WaveFormat.h"
#include "gui/WaitUntil.h"
#include "palm/AudioRow.h"

namespace tonaro::test {

inline void WriteBytes(const QString& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path.toStdString(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A format-0 song at division 96: a chord held for `quarters` quarter notes (500 ms each).
inline std::vector<uint8_t> ChordSong(uint8_t quarters = 1) {
    // At 96 ticks per quarter note, the delta before the note-offs is 96 times quarters; for 3
    // quarters that is 288.
    const uint32_t ticks = 96u * quarters;
    std::vector<uint8_t> track = {0x00, 0xC0, 0x00, 0x00, 0x90, 60, 100, 0x00, 0x90, 64, 100};
    // Delta times are variable-length: a value of 128 or more first gets a byte of its upper bits
    // with the top bit set. For 288 that is 0x82, and the low seven bits follow as 0x20; for 96
    // only 0x60 is written.
    if (ticks >= 0x80) track.push_back(uint8_t(0x80 | ticks >> 7));
    track.push_back(uint8_t(ticks & 0x7F));
    for (const uint8_t byte : {0x80, 60, 0x40, 0x00, 0x80, 64, 0x40, 0x00, 0xFF, 0x2F, 0x00}) track.push_back(byte);
    // The track length field holds the track's size in its last byte alone, so the track has to
    // stay under 256 bytes.
    std::vector<uint8_t> smf = {'M', 'T', 'h', 'd', 0,   0,   0,   6, 0, 0, 0,
                                1,   0,   96,  'M', 'T', 'r', 'k', 0, 0, 0, uint8_t(track.size())};
    smf.reserve(smf.size() + track.size());
    smf.insert(smf.end(), track.begin(), track.end());
    return smf;
}

// A 16-bit PCM RIFF WAVE file of a square wave.
inline std::vector<uint8_t> SquareWave(uint32_t rate, uint16_t channels, uint32_t frames, int16_t level = 8000) {
    // For example, one channel and 4000 frames give 8000 data bytes and a RIFF size of 8036. The
    // 36 counts the header bytes that follow the RIFF size field.
    const uint32_t dataBytes = frames * channels * 2;
    std::vector<uint8_t> out;
    auto le16 = [&out](uint32_t v) { out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)}); };
    auto le32 = [&out](uint32_t v) {
        out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
    };
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    le32(36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    le32(16);
    le16(1);
    le16(channels);
    le32(rate);
    le32(rate * channels * 2);
    le16(uint16_t(channels * 2));
    le16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    le32(dataBytes);
    for (uint32_t frame = 0; frame < frames; ++frame)
        for (uint16_t channel = 0; channel < channels; ++channel) le16(uint16_t(frame / 50 % 2 ? level : -level));
    return out;
}

// Starts the real program window with a clean settings folder; every modal window is answered
// through the seams.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(settings_.isValid() && files_.isValid());
        // Both formats are redirected so that user-scope QSettings land in the temporary folder
        // and the machine's real settings stay untouched.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
        CModalSeams::Reset();
    }
    void TearDown() override {
        // The application is destroyed before the seams are reset and before the fixture's
        // temporary folders are removed.
        app_.reset();
        CModalSeams::Reset();
    }

    void Start(const QStringList& files = {}, AppEnvironment environment = {}, CInstanceServer* handovers = nullptr) {
        app_ = std::make_unique<CQuilletApp>(std::move(environment));
        ASSERT_TRUE(app_->InitInstance(files, handovers));
    }
    // Starts with the main window active, so that keys sent to it arrive.
    void StartActive(const QStringList& files) {
        Start(files);
        Activate();
    }
    void Activate() {
        Frame().activateWindow();
        ASSERT_TRUE(WaitUntil([&] { return Frame().isActiveWindow(); }));
    }
    // Lets queued work and the events it posts run.
    static void Settle() {
        // Each round runs events that the previous round's handlers posted, up to five levels
        // deep.
        for (int round = 0; round < 5; ++round) QCoreApplication::processEvents();
    }

    // A file of the test's own folder.
    QString File(const QString& name, const std::vector<uint8_t>& bytes) {
        const QString path = QDir(files_.path()).filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        WriteBytes(path, bytes);
        return path;
    }
    QString Song(const QString& name, uint8_t quarters = 1) { return File(name, ChordSong(quarters)); }

    CMainFrame& Frame() const { return *app_->MainFrame(); }
    CQuilletVw& View() const { return Frame().View(); }
    CAudioListModel& Model() const { return View().Model(); }
    CAudioListCtrl& List() const { return View().List(); }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int i = 0; i < Model().rowCount(); ++i) names.push_back(Model().Row(i)->GetName());
        return names;
    }
    void Select(int row) {
        List().setFocus();
        // ClearAndSelect with Rows makes the row both the current one and the whole selection.
        List().selectionModel()->setCurrentIndex(Model().index(row, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Where a click lands on a row's check box.
    QPoint CheckBoxCenter(int row) {
        QStyleOptionViewItem option;
        // The option mirrors the list's first-column cell with a check box, so the style returns
        // the check box rect for that row.
        option.initFrom(List().viewport());
        option.rect = List().visualRect(Model().index(row, 0));
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        return List().style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &List()).center();
    }
    template <typename T = QWidget>
    T* Child(const char* name) const {
        // findChild searches all descendants of the main window by object name and gives nullptr
        // when none matches the name and type.
        return Frame().findChild<T*>(QString::fromLatin1(name));
    }

    QTemporaryDir settings_;
    QTemporaryDir files_;
    std::unique_ptr<CQuilletApp> app_;
};

}  // namespace tonaro::test

#include "app/common/ProgressDlg.h"

namespace tonaro::test {

// Calls `shown` with every progress window as it appears, for the life of the object.
class ProgressWindowWatch final : public QObject {
public:
    explicit ProgressWindowWatch(std::function<void(CProgressDlg&)> shown) : shown_(std::move(shown)) {
        // Installed on the application, the filter sees events for every object, including windows
        // created later.
        qApp->installEventFilter(this);
    }
    ~ProgressWindowWatch() override { qApp->removeEventFilter(this); }
    int Count() const { return count_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<CProgressDlg*>(watched)) {
                ++count_;
                if (shown_) shown_(*dialog);
            }
        return false;
    }

private:
    std::function<void(CProgressDlg&)> shown_;
    int count_ = 0;
};

}  // namespace tonaro::test
