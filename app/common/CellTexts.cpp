#include "app/common/CellTexts.h"

#include <QLocale>
#include <algorithm>
#include <climits>
#include <iterator>

#include "app/common/StringTable.h"
#include "audio/WaveItem.h"
#include "palm/AudioList.h"

namespace tonaro {

namespace {

struct RateName {
    uint32_t rate;
    const char* text;
};
constexpr RateName kRateNames[] = {{8000, "8.0 kHz"}, {11025, "11.025 kHz"}, {22050, "22.05 kHz"}, {44100, "44.1 kHz"}};

}  // namespace

QString ClassText(const CAudioRow& row) {
    return QString::fromLatin1(ClassName(row.Class()));
}

QString RateText(const CAudioRow& row) {
    const auto* wave = dynamic_cast<const CWaveItem*>(row.Item());
    if (row.Class() != AudioClass::Wave || !wave) return QStringLiteral("----");
    const uint32_t rate = wave->GetOutputRate();
    const auto found = std::find_if(std::begin(kRateNames), std::end(kRateNames),
                                    [rate](const RateName& name) { return name.rate == rate; });
    return found == std::end(kRateNames) ? QStringLiteral("???") : QString::fromLatin1(found->text);
}

QString PlayTimeText(uint32_t milliseconds) {
    return SecondsText(milliseconds / 1000);
}

QString SecondsText(uint32_t seconds) {
    return QString::fromStdString(ClockText(seconds));
}

QString SizeText(uint32_t bytes) {
    // The C locale groups no digits, as POSIX has it; there the text is the plain " %1 byte".
    QLocale locale;
    if (locale.language() == QLocale::C) locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return LoadStr(kIdsByteFormat, int(std::min<uint32_t>(bytes, INT_MAX))).arg(locale.toString(qulonglong(bytes)));
}

QString VolumeText(const CAudioRow& row) {
    const int volume = row.GetVolume();
    if (row.Class() == AudioClass::Smf) return QString::asprintf("%3d", volume);
    return QString::asprintf(volume > 0 ? "%+2d dB" : "%2d dB", volume);
}

QString NameTakenText(const QString& name) {
    return LoadStr(kIdsNameTaken) + QStringLiteral("\n\n") + LoadStr(TemplateText::kNameTakenBy).arg(name);
}

}  // namespace tonaro
