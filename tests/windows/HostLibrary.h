#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The synthesizer library as a host loads it: by its file name, found first in the program's own
// folder. HostLibraryPosix.cpp and HostLibraryWindows.cpp implement it for each platform.
class HostLibrary {
public:
    static const char* fileName();

    // The library, or nothing with the loader's reason in `error`.
    static std::optional<HostLibrary> load(std::string& error);

    // The exported function `name`, or null.
    void* symbol(const char* name) const;

    // Every name in the library's export table (an entry without a name as "#ordinal"), or nothing
    // where the platform's loader does not list them.
    std::optional<std::vector<std::string>> exportedNames() const;

private:
    struct Unload {
        void operator()(void* module) const;
    };

    explicit HostLibrary(void* module) : module_(module) {}

    std::unique_ptr<void, Unload> module_;
};
