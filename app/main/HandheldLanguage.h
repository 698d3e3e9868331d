#pragma once

#include <QMenu>
#include <QString>

#include "audio/LegacyCodePage.h"

namespace tonaro {

class CAudioRow;

// Edit > Handheld Language: one radio item per code page that names can be stored in.
class CHandheldLanguageMenu final : public QMenu {
    Q_OBJECT

public:
    explicit CHandheldLanguageMenu(QWidget* parent);
    // Checks the item of the code page that names are stored in now.
    void ShowCurrent();

Q_SIGNALS:
    void chosen(LegacyCodePage codePage);
};

// What the user reads about a name and the handheld's code page; empty when it has every character.
class CHandheldLanguageTexts final {
    Q_DECLARE_TR_FUNCTIONS(CHandheldLanguageTexts)

public:
    // "A Western handheld cannot show ア, ラ: each is stored as “?”." for a name as typed.
    static QString MissingCharacters(const QString& name);
    // The name as it was given, and what of it is lost, for a row whose stored name differs.
    static QString GivenName(const CAudioRow& row);
    // The message after the user chose `codePage`; `lossyRows` rows now show a "?".
    static QString Chosen(LegacyCodePage codePage, int lossyRows);
};

}  // namespace tonaro
