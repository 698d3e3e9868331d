/*
 * Puts the database reader's English refusal reasons into the program's language. Each reason is
 * matched whole against the table of sentence patterns. The captured names and numbers then go
 * into the translated template of the first match. A "record N: ..." reason is translated again
 * inside, and a reason no pattern matches is returned unchanged.
 */
#include "app/add/DatabaseRefusalText.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace tonaro {

namespace {

// This must be the same context as in the QT_TRANSLATE_NOOP entries, or translate() finds none of
// them.
constexpr char kContext[] = "DatabaseRefusal";

// One sentence of the reader: its English wording with the names and numbers captured, and the
// text they go into. A reason about one record of several leads with that record's number; the
// rest of it is a reason of its own.
struct RefusalSentence {
    const char* english;  // the whole reason, anchored
    const char* text;     // %1, %2, ... take the captures in order
    bool nested;          // the last capture is a reason of its own
};

// The first match wins. Because each pattern must match the whole reason, the two "too short for a
// database header" sentences never match each other's text.
constexpr RefusalSentence kSentences[] = {
    {R"(record (\d+): (.+))", QT_TRANSLATE_NOOP("DatabaseRefusal", "record %1: %2"), true},
    {R"(not a sound database \(type '(.*)', creator '(.*)'\))",
     QT_TRANSLATE_NOOP("DatabaseRefusal", "not a sound database (type \u201c%1\u201d, creator \u201c%2\u201d)"), false},
    {R"(file of (\d+) bytes is too short for a database header)",
     QT_TRANSLATE_NOOP("DatabaseRefusal", "the file of %1 bytes is too short for a database header"), false},
    {R"(file of (\d+) bytes is too short for a database header and (\d+) record entries)",
     QT_TRANSLATE_NOOP("DatabaseRefusal",
                       "the file of %1 bytes is too short for a database header and %2 record entries"),
     false},
    {R"(the database holds no record)", QT_TRANSLATE_NOOP("DatabaseRefusal", "the database holds no record"), false},
    {R"(record offset (\d+) is past the file's end at (\d+) bytes)",
     QT_TRANSLATE_NOOP("DatabaseRefusal", "the record offset %1 is past the end of the file at %2 bytes"), false},
    {R"(record offset (\d+) lies inside the header or record list)",
     QT_TRANSLATE_NOOP("DatabaseRefusal", "the record offset %1 lies inside the header or the record list"), false},
    {R"(record offset (\d+) lies before the record before it)",
     QT_TRANSLATE_NOOP("DatabaseRefusal", "the record offset %1 lies before the record before it"), false},
    {R"(record of (\d+) bytes is shorter than its 38-byte header)",
     QT_TRANSLATE_NOOP("DatabaseRefusal", "the record of %1 bytes is shorter than its 38-byte header"), false},
    {R"(record code '(.*)' is neither 'PMrc' nor 'PArc')",
     QT_TRANSLATE_NOOP("DatabaseRefusal",
                       "the record code \u201c%1\u201d is neither \u201cPMrc\u201d nor \u201cPArc\u201d"),
     false},
    {R"(record code '(.*)' does not belong to type '(.*)')",
     QT_TRANSLATE_NOOP("DatabaseRefusal", "the record code \u201c%1\u201d does not belong to the type \u201c%2\u201d"),
     false},
    {R"(record header length (\d+) is not 38)",
     QT_TRANSLATE_NOOP("DatabaseRefusal", "the record header is %1 bytes long instead of 38"), false},
    {R"(the record does not hold a Standard MIDI File)",
     QT_TRANSLATE_NOOP("DatabaseRefusal", "the record does not hold a Standard MIDI File"), false},
    {R"(the record ends before its MIDI track)",
     QT_TRANSLATE_NOOP("DatabaseRefusal", "the record ends before its MIDI track"), false},
    {R"(the record is cut short: its MIDI track ends at byte (\d+) of (\d+))",
     QT_TRANSLATE_NOOP("DatabaseRefusal", "the record is cut short: its MIDI track ends at byte %1 of %2"), false},
    {R"(the record does not hold an IMA ADPCM WAVE file)",
     QT_TRANSLATE_NOOP("DatabaseRefusal", "the record does not hold an IMA ADPCM WAVE file"), false},
    {R"(the WAVE data size (\d+) does not match the (\d+) bytes present)",
     QT_TRANSLATE_NOOP("DatabaseRefusal", "the WAVE data size %1 does not match the %2 bytes present"), false},
    {R"(the RIFF size (\d+) does not match the (\d+) bytes after it)",
     QT_TRANSLATE_NOOP("DatabaseRefusal", "the RIFF size %1 does not match the %2 bytes after it"), false},
};

QString Translated(const QString& reason) {
    for (const RefusalSentence& sentence : kSentences) {
        // Each pattern is compiled again on every call and for every sentence tried.
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(QString::fromUtf8(sentence.english)));
        const QRegularExpressionMatch match = pattern.match(reason);
        if (!match.hasMatch()) continue;
        const QString text = QCoreApplication::translate(kContext, sentence.text);
        // Capture 0 is the whole match, so only the groups remain, in order.
        QStringList parts = match.capturedTexts().mid(1);
        if (sentence.nested) parts.back() = Translated(parts.back());
        // Filled at once, so that a name holding "%1" stays as it is.
        switch (parts.size()) {
            case 0:
                return text;
            case 1:
                return text.arg(parts[0]);
            default:
                return text.arg(parts[0], parts[1]);
        }
    }
    // Unknown wording, including an unknown inner reason of a record sentence, is kept in English.
    return reason;
}

}  // namespace

// The reason is read as UTF-8.
QString DatabaseRefusalText(const std::string& reason) {
    return Translated(QString::fromStdString(reason));
}

}  // namespace tonaro
