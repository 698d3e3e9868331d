#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tonaro {

// File name of the synthesizer library on this platform, and what the program and the command
// line say when it cannot be loaded (string 131): the name of the file that is missing.
#ifdef _WIN32
inline constexpr const char* kSynthLibraryName = "MEVO22K.DLL";
inline constexpr const char* kSynthMissingMessage = "MEVO22K.DLL is not found.";
#else
inline constexpr const char* kSynthLibraryName = "libmevo22k.so";
inline constexpr const char* kSynthMissingMessage = "libmevo22k.so is not found.";
#endif

// Where a program in `programFolder` looks for the synthesizer library, first to last: its own
// folder (the build tree, and programs kept beside the library), the package's private folder
// relative to it (an install under any prefix or DESTDIR), then the bare name for the loader's
// search path. Without a program folder, only the bare name.
std::vector<std::string> SynthLibraryCandidates(const std::string& programFolder);

// The loaded synthesizer library, unloaded on destruction. The one place that opens it, for the
// real-time binding of the preview and for whole-song rendering alike.
class CSynthLibrary {
public:
    // Opens the first of SynthLibraryCandidates(the running program's folder) that loads.
    CSynthLibrary();
    // Opens the first of `candidates` that loads.
    explicit CSynthLibrary(const std::vector<std::string>& candidates);

    bool IsLoaded() const { return module_ != nullptr; }
    // The candidate that was loaded; empty when none was.
    const std::string& Path() const { return path_; }

    // The export `name` as a function of type Fn, or null when the library lacks it (or is not loaded).
    template <typename Fn>
    Fn Resolve(const char* name) const {
        return reinterpret_cast<Fn>(Symbol(name));
    }

private:
    struct Closer {
        void operator()(void* module) const;
    };

    void* Symbol(const char* name) const;

    std::unique_ptr<void, Closer> module_;
    std::string path_;
};

}  // namespace tonaro
