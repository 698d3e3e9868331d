/*
 * Writes a sound's record header and keeps its name in the form the legacy code page allows. The
 * header is the four-byte record code, then the name block of a header-length byte, a reserved
 * byte, the 31-byte name field and a second reserved byte: 38 bytes in all.
 */
#include "audio/AudioItem.h"

#include <algorithm>

#include "audio/LegacyCodePage.h"

namespace tonaro {

int CAudioItem::Load(CFile& /*file*/) {
    return kResultOk;
}

int CAudioItem::WriteRecord(CFile* file) {
    if (!file) return kResultNoInput;
    WriteRecordCode(*file);
    WriteNameBlock(*file);
    return kResultOk;
}

int CAudioItem::WritePayload(CFile& /*file*/) {
    return kResultOk;
}

int CAudioItem::WriteRecordCode(CFile& file) {
    file.Write(recordCode_.data(), recordCode_.size());
    return 1;
}

int CAudioItem::WriteNameBlock(CFile& file) {
    const auto field = NameField();
    file.Write(&headerLength_, 1);
    file.Write(&reservedA_, 1);
    file.Write(field.data(), field.size());
    file.Write(&reservedB_, 1);
    return 1;
}

void CAudioItem::SetName(std::string_view name) {
    givenName_ = name;
    StoreName(name);
}

void CAudioItem::StoreName(std::string_view name) {
    const LegacyCodePage codePage = CurrentLegacyCodePage();
    // The name is cut to whole characters whose legacy bytes fit in 31, then round-tripped through
    // the code page, so name_ shows lacked characters as "?" just as NameField writes them.
    name_ = StoredText(CutToLegacyBytes(name, kNameFieldBytes, codePage), codePage);
    nameCodePage_ = codePage;
    headerLength_ = kRecordHeaderLength;
}

std::array<uint8_t, CAudioItem::kNameFieldBytes> CAudioItem::NameField() const {
    std::array<uint8_t, kNameFieldBytes> field{};
    // Uses the code page chosen now, which can differ from nameCodePage_; bytes past 31 are
    // dropped, and the value-initialised array zero-pads short names.
    const std::string bytes = EncodeLegacy(name_, CurrentLegacyCodePage());
    std::copy_n(bytes.begin(), std::min(bytes.size(), field.size()), field.begin());
    return field;
}

void CAudioItem::CopyRecordHeader(const CAudioItem& other) {
    recordCode_ = other.recordCode_;
    headerLength_ = other.headerLength_;
    reservedA_ = other.reservedA_;
    name_ = other.name_;
    givenName_ = other.givenName_;
    nameCodePage_ = other.nameCodePage_;
    reservedB_ = other.reservedB_;
}

}  // namespace tonaro
