#include "palm/SameFile.h"

#include <filesystem>
#include <system_error>

namespace tonaro {

namespace {

// The absolute path with links and "." / ".." resolved as far as the path exists.
std::filesystem::path CanonicalForm(const std::string& path) {
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    if (error) canonical = std::filesystem::absolute(path, error).lexically_normal();
    return canonical;
}

}  // namespace

bool IsSameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    const bool same = std::filesystem::equivalent(a, b, error);
    if (!error) return same;
    // One of them is gone or unreadable: only its spelling is left to compare.
    return CanonicalForm(a) == CanonicalForm(b);
}

}  // namespace tonaro
