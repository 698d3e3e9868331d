#pragma once

#include <QString>
#include <cstdint>

namespace tonaro {

class CAudioRow;

// The texts of the list's cells, as the list and the adjustment dialogs show them.
QString ClassText(const CAudioRow& row);
QString RateText(const CAudioRow& row);
// What a WAVE entry was made from when it was not a WAVE file of the designed kind, and whether
// only the beginning of a long sound is held; empty when neither.
QString OriginText(const CAudioRow& row);
// A sampling rate as the list and the adjustment dialog write it, "22.05 kHz" in English.
QString RateText(uint32_t rate);
// "mm:ss" of a play time in milliseconds; minutes run modulo 60.
QString PlayTimeText(uint32_t milliseconds);
// "mm:ss" of whole seconds, as the time label shows the preview's progress.
QString SecondsText(uint32_t seconds);
// " %1 byte" with the locale's digit grouping: " 64000 byte" in the C locale, " 64,000 byte" in English.
QString SizeText(uint32_t bytes);
QString VolumeText(const CAudioRow& row);
// The warning of a rename to a name another row has, naming that name.
QString NameTakenText(const QString& name);

}  // namespace tonaro
