/*
 * Builds the display texts of the list's cells and related messages, using localized pieces from
 * LoadStr. Rate and origin texts apply only to rows whose item is a CWaveItem; other rows get a
 * placeholder or empty text. Numbers go through the locale or fixed printf formats, and the rate
 * texts share the adjustment dialog's own strings.
 */
#include "app/common/CellTexts.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <climits>
#include <iterator>

#include "app/common/StringTable.h"
#include "audio/SoundFileReader.h"
#include "audio/WaveItem.h"
#include "palm/AudioList.h"

namespace tonaro {

namespace {

// The rates by the adjustment dialog's own words for them, so that list and dialog write a rate
// alike in every language ("22.05 kHz", "22,05 kHz").
struct RateName {
    uint32_t rate;
    TemplateText text;
};
constexpr RateName kRateNames[] = {{8000, TemplateText::kRate8000},
                                   {11025, TemplateText::kRate11025},
                                   {22050, TemplateText::kRate22050},
                                   {44100, TemplateText::kRate44100}};

}  // namespace

QString ClassText(const CAudioRow& row) {
    return QString::fromLatin1(ClassName(row.Class()));
}

QString RateText(const CAudioRow& row) {
    const auto* wave = dynamic_cast<const CWaveItem*>(row.Item());
    // Both checks are needed: a Wave class row whose item is not a CWaveItem also gets "----".
    if (row.Class() != AudioClass::Wave || !wave) return QStringLiteral("----");
    return RateText(wave->GetOutputRate());
}

QString OriginText(const CAudioRow& row) {
    const auto* wave = dynamic_cast<const CWaveItem*>(row.Item());
    if (!wave) return {};
    const SoundOrigin& origin = wave->GetOrigin();
    QStringList lines;
    if (origin.converted) {
        // Channel count as a word: 1 gives mono, 2 gives stereo, any other count, e.g. 6, fills
        // kChannelsMany with the number.
        const QString channels = origin.channels == 1   ? LoadStr(TemplateText::kChannelsMono)
                                 : origin.channels == 2 ? LoadStr(TemplateText::kChannelsStereo)
                                                        : LoadStr(TemplateText::kChannelsMany).arg(origin.channels);
        // The converted line names the source format, its original rate and the channel word.
        lines << LoadStr(TemplateText::kConvertedFrom)
                     .arg(QString::fromStdString(origin.format), QString::number(origin.rate), channels);
    }
    // Integer minutes, so a limit that is not a whole minute is rounded down.
    if (origin.cut) lines << LoadStr(TemplateText::kOnlyBeginningHeld).arg(kMaxHeldSeconds / 60);
    // Empty when the item was neither converted nor cut.
    return lines.join(QLatin1Char('\n'));
}

QString RateText(uint32_t rate) {
    // Exact match only: 22050 gives the kRate22050 text, a space and the kHz word, while 16000
    // finds nothing.
    const auto found = std::find_if(std::begin(kRateNames), std::end(kRateNames),
                                    [rate](const RateName& name) { return name.rate == rate; });
    return found == std::end(kRateNames) ? QStringLiteral("???")
                                         : LoadStr(found->text) + QLatin1Char(' ') + LoadStr(TemplateText::kKilohertz);
}

QString PlayTimeText(uint32_t milliseconds) {
    // Truncates to whole seconds: 59999 ms gives 59 s.
    return SecondsText(milliseconds / 1000);
}

QString SecondsText(uint32_t seconds) {
    return QString::fromStdString(ClockText(seconds));
}

QString SizeText(uint32_t bytes) {
    // The C locale groups no digits, as POSIX has it; there the text is the plain " %1 byte".
    QLocale locale;
    if (locale.language() == QLocale::C) locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // The count passed to LoadStr is capped at INT_MAX because it takes an int; the number shown
    // keeps the full unsigned value.
    return LoadStr(kIdsByteFormat, int(std::min<uint32_t>(bytes, INT_MAX))).arg(locale.toString(qulonglong(bytes)));
}

QString VolumeText(const CAudioRow& row) {
    const int volume = row.GetVolume();
    // SMF rows show the bare value right-aligned in 3 places; other rows show decibels with an
    // explicit sign when positive: 3 gives "+3 dB", 0 gives " 0 dB", -6 gives "-6 dB".
    if (row.Class() == AudioClass::Smf) return QString::asprintf("%3d", volume);
    return QString::asprintf(volume > 0 ? "%+2d dB" : "%2d dB", volume);
}

QString NameTakenText(const QString& name) {
    // The general warning, a blank line, then the line naming the taken name.
    return LoadStr(kIdsNameTaken) + QStringLiteral("\n\n") + LoadStr(TemplateText::kNameTakenBy).arg(name);
}

}  // namespace tonaro
