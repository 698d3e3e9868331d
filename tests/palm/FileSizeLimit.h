// A full disk for the length of a scope: the kernel refuses bytes past the file size limit (EFBIG)
// as a full disk would, and the limit binds root as well.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace tonaro {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : savedSignal_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    void (*savedSignal_)(int);
    rlimit saved_{};
};

}  // namespace tonaro
