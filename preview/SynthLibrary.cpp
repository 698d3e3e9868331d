/*
 * Opens the synthesizer library from the first place in an ordered list that loads, and hands out
 * its exports by name. The handle closes the library when the object goes.
 */
#include "preview/SynthLibrary.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace tonaro {

namespace {

std::string ProgramFolder() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    // An empty folder makes SynthLibraryCandidates fall back to the bare name alone.
    return error ? std::string() : program.parent_path().string();
}

}  // namespace

std::vector<std::string> SynthLibraryCandidates(const std::string& programFolder) {
    if (programFolder.empty()) return {kSynthLibraryName};
    // For a program in /opt/t/bin the order is /opt/t/bin/NAME, then NAME in the install folder
    // below /opt/t/bin, then NAME for the loader's own search.
    return {programFolder + "/" + kSynthLibraryName,
            programFolder + "/" TONARO_INSTALLED_SYNTH_DIR "/" + kSynthLibraryName, kSynthLibraryName};
}

CSynthLibrary::CSynthLibrary() : CSynthLibrary(SynthLibraryCandidates(ProgramFolder())) {}

CSynthLibrary::CSynthLibrary(const std::vector<std::string>& candidates) {
    for (const std::string& candidate : candidates) {
        // RTLD_NOW fails the load at once when a symbol cannot be bound, so the next candidate is
        // tried instead of a later call failing.
        module_.reset(dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL));
        if (module_) {
            path_ = candidate;
            return;
        }
    }
}

void CSynthLibrary::Closer::operator()(void* module) const {
    dlclose(module);
}

void* CSynthLibrary::Symbol(const char* name) const {
    return module_ ? dlsym(module_.get(), name) : nullptr;
}

}  // namespace tonaro
