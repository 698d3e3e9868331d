#include "synth/PlatformFolders.h"

#include <windows.h>

#include <string>

namespace mevo {
namespace {

// Longest path the system hands out, in UTF-16 code units with the terminator.
constexpr DWORD kMaxPath = 32768;

}  // namespace

// Read as UTF-16, so a folder name outside the ANSI code page survives.
std::optional<std::filesystem::path> environmentFolder(const char* name) {
    const std::wstring wideName(name, name + std::char_traits<char>::length(name));
    std::wstring value(kMaxPath, L'\0');
    const DWORD length = GetEnvironmentVariableW(wideName.c_str(), value.data(), kMaxPath);
    if (length == 0 || length >= kMaxPath) return std::nullopt;
    value.resize(length);
    return std::filesystem::path(value);
}

std::optional<std::filesystem::path> libraryFolder() {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&libraryFolder), &module)) {
        return std::nullopt;
    }
    std::wstring path(kMaxPath, L'\0');
    const DWORD length = GetModuleFileNameW(module, path.data(), kMaxPath);
    if (length == 0 || length >= kMaxPath) return std::nullopt;
    path.resize(length);
    return std::filesystem::path(path).parent_path();
}

// The system's own driver folder. A 32-bit library on 64-bit Windows sees the 32-bit system folder
// under the name System32 and reaches the real one as Sysnative.
std::optional<std::filesystem::path> systemVoiceFolder() {
    std::wstring windows(MAX_PATH, L'\0');
    const UINT length = GetSystemWindowsDirectoryW(windows.data(), MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::nullopt;
    windows.resize(length);
    BOOL wow64 = FALSE;
    const bool redirected = IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
    return std::filesystem::path(windows) / (redirected ? L"Sysnative" : L"System32") / L"drivers";
}

}  // namespace mevo
