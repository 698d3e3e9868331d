#pragma once

#include <QUrl>
#include <cstdint>
#include <optional>

namespace tonaro {

// The built-in help pages: which page (and section) answers each help identifier of the program.
class CHelpTopics {
public:
    static QUrl ContentsUrl();
    // The page of `helpId`; none for an identifier the program never asks for.
    static std::optional<QUrl> Url(uint32_t helpId);
};

}  // namespace tonaro
