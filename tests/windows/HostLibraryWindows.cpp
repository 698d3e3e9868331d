/*
 * Loads the synthesizer DLL with LoadLibraryA, finds exports with GetProcAddress and frees the
 * module through the Unload deleter when its owning HostLibrary is destroyed. exportedNames walks
 * the PE export directory of the mapped image: first the named entries, then the function slots
 * that have no name.
 */
#include <windows.h>

#include <cstdint>

#include "HostLibrary.h"

namespace {

HMODULE handle(void* module) {
    return static_cast<HMODULE>(module);
}

}  // namespace

// LoadLibrary looks in the program's folder first.
const char* HostLibrary::fileName() {
    return "MEVO22K.DLL";
}

std::optional<HostLibrary> HostLibrary::load(std::string& error) {
    HMODULE module = LoadLibraryA(fileName());
    if (module == nullptr) {
        // Only the numeric error code is reported, not its message text.
        error = "LoadLibrary failed with error " + std::to_string(GetLastError());
        return std::nullopt;
    }
    return HostLibrary(module);
}

void* HostLibrary::symbol(const char* name) const {
    return reinterpret_cast<void*>(GetProcAddress(handle(module_.get()), name));
}

// Read from the export directory of the loaded image, which has the layout of this program's own
// word size.
std::optional<std::vector<std::string>> HostLibrary::exportedNames() const {
    const auto* base = static_cast<const std::uint8_t*>(module_.get());
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    std::vector<std::string> names;
    // An image with no export directory gives an empty list, not nothing.
    if (directory.Size == 0) return names;
    const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
    const auto* nameRvas = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    const auto* nameOrdinals = reinterpret_cast<const WORD*>(base + exports->AddressOfNameOrdinals);
    std::vector<bool> named(exports->NumberOfFunctions, false);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        names.emplace_back(reinterpret_cast<const char*>(base + nameRvas[i]));
        // Each name's ordinal indexes the function table, so marking it here keeps the second pass
        // from listing that slot again.
        if (nameOrdinals[i] < named.size()) named[nameOrdinals[i]] = true;
    }
    const auto* functions = reinterpret_cast<const DWORD*>(base + exports->AddressOfFunctions);
    for (DWORD i = 0; i < exports->NumberOfFunctions; ++i) {
        // An unnamed slot is printed as its biased ordinal, e.g. Base 1, slot 4 gives "#5"; zero
        // slots are gaps and are skipped.
        if (!named[i] && functions[i] != 0) names.push_back("#" + std::to_string(exports->Base + i));
    }
    return names;
}

void HostLibrary::Unload::operator()(void* module) const {
    FreeLibrary(handle(module));
}
