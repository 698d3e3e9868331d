// Sound databases in and sounds out through the real window: Add takes .PDB files as entries, one
// per sound record, or lists them with the reason they cannot be opened; File > Export... writes
// the selected entries as .mid and .wav files.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>

#include "AppFixture.h"
#include "app/add/DatabaseRefusalText.h"
#include "app/common/AppSettings.h"
#include "app/common/ProgramLanguage.h"
#include "app/common/ResourceIds.h"
#include "app/common/TonaroDialog.h"
#include "audio/File.h"
#include "audio/WaveItem.h"
#include "gui/QtPrinters.h"
#include "palm/EntryLoader.h"
#include "palm/SoundDatabaseReader.h"

namespace tonaro::test {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadBytes(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void PutBe(std::vector<uint8_t>& out, size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + size_t(i)] = uint8_t(value >> (8 * (bytes - 1 - i)));
}

// One record as the program writes it (38-byte header, then the payload) for a MIDI or WAVE file,
// named `name`.
std::vector<uint8_t> RecordOf(const QString& source, const std::string& name, const QString& scratch) {
    EntryLoad load = LoadEntry(source.toStdString());
    EXPECT_EQ(load.status, EntryLoadStatus::kLoaded) << source.toStdString();
    if (!load.row) return {};
    load.row->SetName(name);
    load.row->SetDatabaseName("Scratch");
    {
        std::unique_ptr<CDiskFile> file = CDiskFile::Open(scratch.toStdString(), CDiskFile::Mode::CreateWrite);
        EXPECT_TRUE(file && load.row->WriteDatabase(file.get()) && file->Close());
    }
    const std::vector<uint8_t> image = ReadBytes(scratch);
    return image.size() > 86 ? std::vector<uint8_t>(image.begin() + 86, image.end()) : std::vector<uint8_t>{};
}

// A database image laid out by hand: the 78-byte header of `type` and `creator`, the record list,
// then the records.
std::vector<uint8_t> Database(const char* type, const char* creator, const std::vector<std::vector<uint8_t>>& records) {
    const size_t listEnd = 78 + 8 * records.size();
    std::vector<uint8_t> image(listEnd);
    std::memcpy(image.data(), "Backup", 6);
    std::memcpy(&image[60], type, 4);
    std::memcpy(&image[64], creator, 4);
    PutBe(image, 76, uint32_t(records.size()), 2);
    for (size_t i = 0; i < records.size(); ++i) {
        PutBe(image, 78 + 8 * i, uint32_t(image.size()), 4);
        image[78 + 8 * i + 4] = 0x40;
        PutBe(image, 78 + 8 * i + 5, uint32_t(i), 3);
        image.insert(image.end(), records[i].begin(), records[i].end());
    }
    return image;
}

struct WarningSeen {
    QString refusedText, unsupportedText;
    bool refusedVisible = false;
};

class SoundDatabaseTest : public AppFixture {
protected:
    QString Scratch() { return QDir(files_.path()).filePath("scratch.PDB"); }
    std::vector<uint8_t> SongRecord(const std::string& name, uint8_t quarters = 1) {
        return RecordOf(Song("source.mid", quarters), name, Scratch());
    }
    std::vector<uint8_t> WaveRecord(const std::string& name) {
        return RecordOf(File("source.wav", SquareWave(11025, 1, 3000)), name, Scratch());
    }
    void AnswerWarning(WarningSeen& seen) {
        CModalSeams::QueueDialogAnswer([&seen](QDialog& dialog) {
            seen.refusedText = dialog.findChild<QLabel*>("refusedText")->text();
            seen.refusedVisible = dialog.findChild<QLabel*>("refusedText")->isVisibleTo(&dialog);
            seen.unsupportedText = dialog.findChild<QLabel*>("leftText")->text();
            dialog.findChild<QPushButton*>("okButton")->click();
            return dialog.result();
        });
    }
};

// A backup of several sounds gives an entry per record, named from the record, each of its class;
// a name of the full 31 bytes stays whole.
TEST_F(SoundDatabaseTest, AMultiRecordDatabaseGivesAnEntryPerRecord) {
    const std::string longName = "Thirty-one bytes of alarm name!";
    ASSERT_EQ(longName.size(), 31u);
    const QString backup = File(
        "Backup.PDB", Database("DATA", "bckp", {SongRecord("Morning"), SongRecord(longName, 2), WaveRecord("Chime")}));
    Start({backup});
    ASSERT_EQ(Names(), (std::vector<std::string>{"Morning", longName, "Chime"}));
    EXPECT_EQ(Model().Row(0)->Class(), AudioClass::Smf);
    EXPECT_EQ(Model().Row(1)->Class(), AudioClass::Smf);
    EXPECT_EQ(Model().Row(2)->Class(), AudioClass::Wave);
    EXPECT_GT(Model().Row(1)->PlayTime(), Model().Row(0)->PlayTime());

    // The same database again is listed once as already in the list.
    WarningSeen seen;
    CModalSeams::QueueDialogAnswer([&seen](QDialog& dialog) {
        seen.unsupportedText = dialog.findChild<QLabel*>("leftText")->text();
        dialog.findChild<QPushButton*>("okButton")->click();
        return dialog.result();
    });
    Frame().AddFiles({backup});
    EXPECT_EQ(Model().rowCount(), 3);
    EXPECT_EQ(seen.unsupportedText, "Backup.PDB\n");
}

// What is not a sound database is listed under its own heading with the reason, beside a bad MIDI
// file that is merely not supported.
TEST_F(SoundDatabaseTest, RefusedDatabasesAreListedWithTheirReason) {
    std::vector<uint8_t> unknownCode = SongRecord("Odd");
    std::memcpy(unknownCode.data(), "XXrc", 4);
    std::vector<uint8_t> longHeader = SongRecord("Long");
    longHeader[4] = 40;
    std::vector<uint8_t> truncated = Database("smfr", "SmMd", {SongRecord("Cut")});
    truncated.resize(truncated.size() - 5);
    const QStringList files = {
        File("Address.pdb", Database("DATA", "addr", {std::vector<uint8_t>(48, 'a')})),
        File("Odd.PDB", Database("smfr", "SmMd", {unknownCode})),
        File("Cut.PDB", truncated),
        File("Long.PDB", Database("smfr", "SmMd", {longHeader})),
        File("notes.mid", {'h', 'i', '\n'}),
    };
    WarningSeen seen;
    AnswerWarning(seen);
    Start(files);
    EXPECT_EQ(Model().rowCount(), 0);
    EXPECT_TRUE(seen.refusedVisible);
    const QStringList lines = seen.refusedText.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << seen.refusedText.toStdString();
    EXPECT_EQ(lines[0], "Address.pdb: not a sound database (type \u201cDATA\u201d, creator \u201caddr\u201d)");
    EXPECT_TRUE(lines[1].startsWith("Odd.PDB: the record code \u201cXXrc\u201d")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("Cut.PDB: the record is cut short")) << lines[2].toStdString();
    EXPECT_EQ(lines[3], "Long.PDB: the record header is 40 bytes long instead of 38");
    EXPECT_EQ(seen.unsupportedText, "notes.mid\n");
}

// Every sentence of the reader reads in the user's language, a record's number and the rest of
// its reason included; wording the table does not know is shown as given.
TEST(DatabaseRefusalText, ReadsInTheProgramsLanguage) {
    const struct {
        const char* reason;
        const char* german;
    } kCases[] = {
        {"not a sound database (type 'appl', creator 'memo')",
         "keine Klangdatenbank (Typ \u201eappl\u201c, Ersteller \u201ememo\u201c)"},
        {"record 3: record header length 40 is not 38", "Datensatz 3: Der Datensatzkopf ist 40 statt 38 Bytes lang"},
        {"record 2: the record is cut short: its MIDI track ends at byte 90 of 60",
         "Datensatz 2: Der Datensatz ist abgeschnitten: Seine MIDI-Spur endet bei Byte 90 von 60"},
        {"a wording of tomorrow", "a wording of tomorrow"},
    };
    const CProgramLanguage german{QLocale(QLocale::German)};
    for (const auto& c : kCases) EXPECT_EQ(DatabaseRefusalText(c.reason), QString::fromUtf8(c.german)) << c.reason;
}

// Every refusal the reader gives is one the table knows: each reads in German, so a reworded
// reason cannot slip through to the user in English.
TEST_F(SoundDatabaseTest, EveryRefusalOfTheReaderIsTranslated) {
    const std::vector<uint8_t> song = SongRecord("Song"), wave = WaveRecord("Wave");
    const auto changed = [](std::vector<uint8_t> bytes, size_t at, std::vector<uint8_t> with) {
        std::copy(with.begin(), with.end(), bytes.begin() + std::ptrdiff_t(at));
        return bytes;
    };
    const auto cut = [](std::vector<uint8_t> bytes, size_t size) {
        bytes.resize(size);
        return bytes;
    };
    const auto songs = [&](std::vector<std::vector<uint8_t>> records) { return Database("smfr", "SmMd", records); };
    const std::vector<uint8_t> two = songs({song, song});
    const struct {
        const char* what;
        std::vector<uint8_t> image;
    } kCases[] = {
        {"shorter than a header", std::vector<uint8_t>(10)},
        {"shorter than its record list", cut(changed(songs({song}), 76, {0, 3}), 90)},
        {"no record", cut(changed(songs({song}), 76, {0, 0}), 78)},
        {"a record shorter than its header", songs({cut(song, 10)})},
        {"an unknown record code", songs({changed(song, 0, {'X', 'X', 'r', 'c'})})},
        {"a record code of the other type", songs({wave})},
        {"a header length of 40", songs({changed(song, 4, {40})})},
        {"no MIDI file", songs({changed(song, 38, {'J', 'U', 'N', 'K'})})},
        {"no MIDI track", songs({cut(song, 38 + 14)})},
        {"a MIDI track cut short", songs({cut(song, song.size() - 3)})},
        {"no WAVE file", Database("PCMr", "SdAd", {changed(wave, 38, {'R', 'I', 'F', 'X'})})},
        {"WAVE data cut short", Database("PCMr", "SdAd", {cut(wave, wave.size() - 3)})},
        {"a wrong RIFF size", Database("PCMr", "SdAd", {changed(wave, 42, {1, 0, 0, 0})})},
        {"an offset past the end", changed(songs({song}), 78, {0, 1, 0, 0})},
        {"an offset inside the header", changed(songs({song}), 78, {0, 0, 0, 10})},
        {"offsets out of order", changed(changed(two, 78, {0, 0, 0, 100}), 86, {0, 0, 0, 95})},
        {"another kind of database", Database("DATA", "addr", {std::vector<uint8_t>(48, 'a')})},
        {"the second of two records", songs({song, changed(song, 4, {40})})},
    };
    const CProgramLanguage german{QLocale(QLocale::German)};
    for (const auto& c : kCases) {
        SoundDatabase database;
        const SoundDatabaseRead read = ReadSoundDatabase(c.image, database);
        ASSERT_FALSE(read.Ok()) << c.what;
        const QString text = DatabaseRefusalText(read.reason);
        EXPECT_NE(text, QString::fromStdString(read.reason)) << c.what;
        EXPECT_FALSE(text.contains(QLatin1String("the ")) || text.contains(QLatin1String("record")))
            << c.what << ": " << text.toStdString();
    }
}

class ExportTest : public SoundDatabaseTest {
protected:
    // Answers the Export dialog: the folder typed, the PCM choice, then Export.
    void AnswerExport(const QString& folder, bool pcm) {
        CModalSeams::QueueDialogAnswer([this, folder, pcm](QDialog& dialog) {
            shownFolder_ = dialog.findChild<QLineEdit*>("folderEdit")->text();
            dialog.findChild<QLineEdit*>("folderEdit")->setText(" ");
            exportWithoutFolder_ = dialog.findChild<QPushButton*>("exportButton")->isEnabled();
            dialog.findChild<QLineEdit*>("folderEdit")->setText(folder);
            dialog.findChild<QCheckBox*>("pcmCheck")->setChecked(pcm);
            dialog.findChild<QPushButton*>("exportButton")->click();
            return dialog.result();
        });
    }
    // Answers the results window with OK after noting its title and text.
    void AnswerResult() {
        CModalSeams::QueueDialogAnswer([this](QDialog& dialog) {
            results_ << dialog.windowTitle();
            if (auto* text = dialog.findChild<QLabel*>("doneText")) results_ << text->text();
            if (auto* names = dialog.findChild<QPlainTextEdit*>("failedList")) results_ << names->toPlainText();
            dialog.findChild<QPushButton*>("okButton")->click();
            return dialog.result();
        });
    }
    void SelectAll() {
        List().setFocus();
        List().selectAll();
    }
    QString Out() const { return QDir(files_.path()).filePath("out"); }
    QStringList Exported() const { return QDir(Out()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QString shownFolder_;
    bool exportWithoutFolder_ = true;
    QStringList results_;
};

// The selected entries only, as they will be installed: the .mid is the record's payload, the
// ADPCM .wav too; the folder is made and offered again next time.
TEST_F(ExportTest, WritesTheSelectedEntriesAsTheirRecordsPayloads) {
    const std::vector<uint8_t> song = SongRecord("Morning"), wave = WaveRecord("Chime");
    Start({File("Backup.PDB", Database("DATA", "bckp", {song, wave})), Song("Other.mid")});
    Select(0);
    List().selectionModel()->select(Model().index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    AnswerExport(Out(), false);
    AnswerResult();
    Frame().Action(ids::kCmdExport)->trigger();
    ASSERT_EQ(Exported(), (QStringList{"Chime.wav", "Morning.mid"}));
    EXPECT_TRUE(ReadBytes(QDir(Out()).filePath("Morning.mid")) == std::vector<uint8_t>(song.begin() + 38, song.end()));
    EXPECT_TRUE(ReadBytes(QDir(Out()).filePath("Chime.wav")) == std::vector<uint8_t>(wave.begin() + 38, wave.end()));
    EXPECT_EQ(results_, (QStringList{"Files exported", "The file(s) were exported to the folder:\n" + Out()}));
    EXPECT_FALSE(exportWithoutFolder_) << "Export needs a folder";
    EXPECT_EQ(Names(), (std::vector<std::string>{"Morning", "Chime", "Other"}));

    // Next time the dialog offers that folder, and plain PCM writes 16-bit samples.
    Select(1);
    AnswerExport(QDir(files_.path()).filePath("pcm"), true);
    AnswerResult();
    Frame().Action(ids::kCmdExport)->trigger();
    EXPECT_EQ(shownFolder_, Out());
    const std::vector<uint8_t> pcm = ReadBytes(QDir(files_.path()).filePath("pcm/Chime.wav"));
    ASSERT_GT(pcm.size(), 44u);
    EXPECT_EQ(pcm[20] | pcm[21] << 8, 1) << "format tag";
    EXPECT_EQ(pcm[34] | pcm[35] << 8, 16) << "bits per sample";
}

// A file of the folder is replaced only when the user says so; Skip keeps it as it was.
TEST_F(ExportTest, AsksBeforeReplacingAFileAndSkipKeepsIt) {
    Start({Song("Morning.mid"), Song("Noon.mid", 2)});
    QDir().mkpath(Out());
    const QString kept = QDir(Out()).filePath("Morning.mid");
    WriteBytes(kept, {'m', 'i', 'n', 'e'});
    SelectAll();
    AnswerExport(Out(), false);
    QStringList questions;
    CModalSeams::QueueDialogAnswer([&questions](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        if (!box) {
            ADD_FAILURE() << "expected the question, not " << dialog.windowTitle().toStdString();
            return int(QDialog::Rejected);
        }
        questions << box->windowTitle() + ": " + box->text();
        box->findChild<QPushButton*>("skipButton")->click();
        return box->result();
    });
    AnswerResult();
    Frame().Action(ids::kCmdExport)->trigger();
    EXPECT_EQ(questions, QStringList{"Replace File: \u201cMorning.mid\u201d already exists in \u201c" + Out() +
                                     "\u201d. Replace it?"});
    EXPECT_TRUE(ReadBytes(kept) == (std::vector<uint8_t>{'m', 'i', 'n', 'e'}));
    EXPECT_EQ(Exported(), (QStringList{"Morning.mid", "Noon.mid"}));
}

// A folder that cannot be made is told with the system's reason, and nothing is written.
TEST_F(ExportTest, AFolderThatCannotBeMadeIsToldInPlainWords) {
    Start({Song("Morning.mid")});
    const QString blocker = File("blocker", {'x'});
    Select(0);
    AnswerExport(blocker + "/out", false);
    Frame().Action(ids::kCmdExport)->trigger();
    ASSERT_EQ(CModalSeams::MessagesShown().size(), 1u);
    EXPECT_EQ(CModalSeams::MessagesShown()[0].text,
              "The folder \u201c" + blocker + "/out\u201d cannot be made: Not a directory.");
}

}  // namespace
}  // namespace tonaro::test
