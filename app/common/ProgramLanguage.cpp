#include "app/common/ProgramLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace tonaro {

namespace {

// The program's catalogues, built into it as ":/i18n/tonaro2_<language>.qm".
constexpr char kCatalogueFolder[] = ":/i18n";
constexpr char kCatalogueName[] = "tonaro2";
// Qt's own texts, from the catalogues installed with Qt.
constexpr char kQtCatalogueName[] = "qtbase";

QString& CurrentName() {
    static QString name = QStringLiteral("en");
    return name;
}

}  // namespace

QString CProgramLanguage::Current() {
    return CurrentName();
}

CProgramLanguage::CProgramLanguage(const QLocale& locale) : name_(QStringLiteral("en")) {
    // The first of the desktop's languages in order of preference that we have a catalogue for.
    if (!program_.load(locale, QLatin1String(kCatalogueName), QStringLiteral("_"), QLatin1String(kCatalogueFolder)))
        return;
    QCoreApplication::installTranslator(&program_);
    name_ = program_.language().section(QLatin1Char('_'), 0, 0);
    CurrentName() = name_;
    // Qt's catalogue for the same language; without it Qt's buttons stay English, nothing worse.
    if (qt_.load(QLocale(name_), QLatin1String(kQtCatalogueName), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt_);
}

CProgramLanguage::~CProgramLanguage() {
    CurrentName() = QStringLiteral("en");
    QCoreApplication::removeTranslator(&qt_);
    QCoreApplication::removeTranslator(&program_);
}

}  // namespace tonaro
