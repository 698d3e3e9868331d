/*
 * Builds the Handheld Language menu and the messages about names that a handheld's code page
 * cannot show, both from one table with a row per code page. The menu makes one exclusive,
 * checkable item per row and emits chosen with that row's code page. ShowCurrent then checks the
 * item that matches the code page in force. The text helpers find the row of the current or given
 * code page and translate its sentences under the CHandheldLanguageTexts context, so a code page
 * absent from the table falls back to the first row's texts.
 */
#include "app/main/HandheldLanguage.h"

#include <QActionGroup>
#include <QCoreApplication>

#include "palm/AudioRow.h"

namespace tonaro {

namespace {

// The menu's items and the sentences that name the handheld, one row per code page: whole
// sentences, so that each language can order them its own way.
struct HandheldLanguage {
    // Rows are matched on this, and LanguageOf returns the first row with an equal code page.
    LegacyCodePage codePage;
    // ShowCurrent finds the checked item by this name, so each row needs a name of its own.
    const char* objectName;
    const char* item;
    const char* prompt;
    const char* missing;  // %1: the characters
    const char* chosen;
    const char* chosenLossy;  // %n: rows with a "?"
};
// The macros only mark the sentences for translation; Translated looks them up at run time under
// the same context.
const HandheldLanguage kLanguages[] = {
    {LegacyCodePage::Windows1252, "actionHandheldWestern", QT_TRANSLATE_NOOP("CHandheldLanguageTexts", "&Western"),
     QT_TRANSLATE_NOOP("CHandheldLanguageTexts", "Store names for a handheld in a Western language (Windows-1252)"),
     QT_TRANSLATE_NOOP("CHandheldLanguageTexts", "A Western handheld cannot show %1: each is stored as \u201c?\u201d."),
     QT_TRANSLATE_NOOP("CHandheldLanguageTexts", "Names are stored for a Western handheld."),
     QT_TRANSLATE_N_NOOP("CHandheldLanguageTexts",
                         "Names are stored for a Western handheld; %n name(s) show \u201c?\u201d where it "
                         "cannot show a character.")},
    {LegacyCodePage::ShiftJis, "actionHandheldJapanese", QT_TRANSLATE_NOOP("CHandheldLanguageTexts", "&Japanese"),
     QT_TRANSLATE_NOOP("CHandheldLanguageTexts", "Store names for a Japanese handheld (Shift_JIS)"),
     QT_TRANSLATE_NOOP("CHandheldLanguageTexts",
                       "A Japanese handheld cannot show %1: each is stored as \u201c?\u201d."),
     QT_TRANSLATE_NOOP("CHandheldLanguageTexts", "Names are stored for a Japanese handheld."),
     QT_TRANSLATE_N_NOOP("CHandheldLanguageTexts",
                         "Names are stored for a Japanese handheld; %n name(s) show \u201c?\u201d where it "
                         "cannot show a character.")},
};

// A code page that is not in the table gets the first row's texts, so callers always receive a
// row.
const HandheldLanguage& LanguageOf(LegacyCodePage codePage) {
    for (const HandheldLanguage& language : kLanguages)
        if (language.codePage == codePage) return language;
    return kLanguages[0];
}

// An n of -1 asks for no plural form; Chosen passes a row count so that %n can pick its form.
QString Translated(const char* text, int n = -1) {
    return QCoreApplication::translate("CHandheldLanguageTexts", text, nullptr, n);
}

}  // namespace

CHandheldLanguageMenu::CHandheldLanguageMenu(QWidget* parent)
    : QMenu(Translated(QT_TRANSLATE_NOOP("CHandheldLanguageTexts", "&Handheld Language")), parent) {
    setObjectName(QStringLiteral("handheldLanguageMenu"));
    // The group makes the items exclusive, so checking one unchecks the others; the menu owns the
    // group.
    auto* group = new QActionGroup(this);
    for (const HandheldLanguage& language : kLanguages) {
        QAction* action = addAction(Translated(language.item));
        action->setObjectName(QString::fromLatin1(language.objectName));
        action->setStatusTip(Translated(language.prompt));
        action->setCheckable(true);
        group->addAction(action);
        const LegacyCodePage codePage = language.codePage;
        // The code page is captured by value, so each item emits its own row's code page.
        connect(action, &QAction::triggered, this, [this, codePage] { Q_EMIT chosen(codePage); });
    }
    // Before any choice, the checked item reflects the code page already selected, such as one
    // read from the settings at start-up.
    ShowCurrent();
}

void CHandheldLanguageMenu::ShowCurrent() {
    const QString current = QString::fromLatin1(LanguageOf(CurrentLegacyCodePage()).objectName);
    // Each action of this menu comes from the table, so exactly one matching name is checked.
    for (QAction* action : actions()) action->setChecked(action->objectName() == current);
}

QString CHandheldLanguageTexts::MissingCharacters(const QString& name) {
    const LegacyCodePage codePage = CurrentLegacyCodePage();
    // The name is passed as UTF-8, and the entries that come back are joined with commas for %1.
    const std::vector<std::string> missing = tonaro::MissingCharacters(name.toStdString(), codePage);
    // An empty result means every character fits, and callers take it as nothing to report.
    if (missing.empty()) return {};
    QStringList characters;
    for (const std::string& character : missing) characters.push_back(QString::fromStdString(character));
    return Translated(LanguageOf(codePage).missing).arg(characters.join(QStringLiteral(", ")));
}

QString CHandheldLanguageTexts::GivenName(const CAudioRow& row) {
    // A row without an item has no given name to compare.
    if (!row.Item()) return {};
    const QString given = QString::fromStdString(row.Item()->GivenName());
    const QString missing = MissingCharacters(given);
    if (missing.isEmpty()) return {};
    // The result has two lines: the name as given, then the sentence naming its lost characters.
    return tr("Given as \u201c%1\u201d.").arg(given) + QLatin1Char('\n') + missing;
}

QString CHandheldLanguageTexts::Chosen(LegacyCodePage codePage, int lossyRows) {
    const HandheldLanguage& language = LanguageOf(codePage);
    // A count of 0 picks the plain sentence. Any positive count picks the plural-aware one, where
    // 1 and 3 select the singular and plural forms of %n.
    return lossyRows > 0 ? Translated(language.chosenLossy, lossyRows) : Translated(language.chosen);
}

}  // namespace tonaro
