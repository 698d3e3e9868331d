#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

namespace tonaro {

// The program's texts in the desktop's language: its own catalogue and Qt's (the file dialog, the
// message boxes' buttons), installed on the application for the life of the object. A language
// without a catalogue of ours stays English throughout, Qt's dialogs included.
class CProgramLanguage {
public:
    explicit CProgramLanguage(const QLocale& locale = QLocale::system());
    ~CProgramLanguage();
    CProgramLanguage(const CProgramLanguage&) = delete;
    CProgramLanguage& operator=(const CProgramLanguage&) = delete;

    // The catalogue's language ("ja", "de"), or "en" where the texts stay English.
    QString Name() const { return name_; }
    // The language of the object that lives now, for texts beyond the catalogues (the help
    // pages); "en" when there is none.
    static QString Current();

private:
    QTranslator program_;
    QTranslator qt_;
    QString name_;
};

}  // namespace tonaro
