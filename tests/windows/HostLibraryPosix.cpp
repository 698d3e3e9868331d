#include <dlfcn.h>

#include "HostLibrary.h"

// The program is linked with RUNPATH $ORIGIN, so the loader looks in its folder first.
const char* HostLibrary::fileName() {
    return "libmevo22k.so";
}

std::optional<HostLibrary> HostLibrary::load(std::string& error) {
    void* module = dlopen(fileName(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        error = dlerror();
        return std::nullopt;
    }
    return HostLibrary(module);
}

void* HostLibrary::symbol(const char* name) const {
    return dlsym(module_.get(), name);
}

// The Linux library's dynamic symbols are checked by its own tests.
std::optional<std::vector<std::string>> HostLibrary::exportedNames() const {
    return std::nullopt;
}

void HostLibrary::Unload::operator()(void* module) const {
    dlclose(module);
}
