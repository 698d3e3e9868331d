/*
 * Checks that the program's own texts, Qt's built-in dialog texts and the list's number cells
 * follow the desktop's language. The first test starts a separate host program once per language
 * with a prepared environment, then compares the lines it prints with the menu, About-box title
 * and Cancel text expected for that language. The second test runs in this process: it loads a
 * language catalogue, sets the default QLocale, checks the rate and size texts, then puts the
 * previous default back.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "app/common/CellTexts.h"
#include "app/common/ProgramLanguage.h"
#include "gui/QtPrinters.h"

namespace tonaro::test {
namespace {

// Pairs a LANG value with the three lines the host is expected to print, in the order it prints
// them.
struct LanguageCase {
    const char* lang;
    QStringList lines;  // the first menu, the About box's title, Qt's Cancel button
};

// Each start reads the desktop's language from its environment, as a start from the desktop does.
TEST(LanguageTest, TheProgramAndQtsOwnDialogsFollowTheDesktopsLanguage) {
    const LanguageCase cases[] = {
        {"ja_JP.UTF-8",
         {QStringLiteral("ファイル(&F)"), QStringLiteral("Tonaro 2 のバージョン情報"), QStringLiteral("キャンセル")}},
        {"de_DE.UTF-8",
         {QStringLiteral("&Datei"), QStringLiteral("Versionsinformationen zu Tonaro 2"), QStringLiteral("Abbrechen")}},
        {"fr_FR.UTF-8",
         {QStringLiteral("&File"), QStringLiteral("Tonaro 2 Version Information"), QStringLiteral("Cancel")}},
        {"C", {QStringLiteral("&File"), QStringLiteral("Tonaro 2 Version Information"), QStringLiteral("Cancel")}},
    };
    for (const auto& [lang, lines] : cases) {
        SCOPED_TRACE(lang);
        QTemporaryDir home;
        QProcess start;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Under POSIX rules LANGUAGE, LC_ALL and LC_MESSAGES override LANG, so they are removed to
        // let LANG alone pick the language.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) environment.remove(QLatin1String(name));
        environment.insert("LANG", QLatin1String(lang));
        // A fresh temporary home and config folder keep settings left by other runs out of this
        // start.
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        environment.insert("XDG_RUNTIME_DIR", home.path());
        // The offscreen platform lets the host create its windows without a display.
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        start.setProcessEnvironment(environment);
        start.start(TONARO_BIN_DIR "/tonaro_language_host", {});
        // ASSERT returns from the whole test, so a host that hangs past 30 s ends every remaining
        // case too.
        ASSERT_TRUE(start.waitForFinished(30000));
        EXPECT_EQ(start.exitCode(), 0) << start.readAllStandardError().toStdString();
        // SkipEmptyParts drops the empty piece after the final newline, so "a\nb\nc\n" compares as
        // three lines.
        EXPECT_EQ(QString::fromUtf8(start.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts), lines);
    }
}

// The list writes numbers as the desktop's language does, and rates as the rate dialog does.
TEST(LanguageTest, ListCellsWriteNumbersInTheDesktopsLanguage) {
    const struct {
        QLocale::Language language;
        const char* rate;
        const char* size;
    } cases[] = {
        {QLocale::English, "22.05 kHz", " 64,000 byte"},
        {QLocale::German, "22,05 kHz", " 64.000 Byte"},
        {QLocale::Japanese, "22.05 kHz", " 64,000 バイト"},
    };
    // Captures the default locale as it stands before the loop, so each case can restore it.
    const QLocale before;
    for (const auto& [language, rate, size] : cases) {
        SCOPED_TRACE(QLocale::languageToCode(language).toStdString());
        // The catalogue object lives until the end of each iteration, covering both checks below.
        const CProgramLanguage catalogue{QLocale(language)};
        QLocale::setDefault(QLocale(language));
        EXPECT_EQ(RateText(22050), QString::fromUtf8(rate));
        EXPECT_EQ(SizeText(64000), QString::fromUtf8(size));
        // EXPECT failures do not return early, so the default is restored after every case.
        QLocale::setDefault(before);
    }
}

}  // namespace
}  // namespace tonaro::test
