// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/MemoryLimit.h"

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "platform/Sanitizers.h"

namespace {

long AddressSpaceInUse() {
    long pages = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    if (std::fscanf(f, "%ld", &pages) != 1) pages = -1;
    std::fclose(f);
    // The first number in statm is the total program size in pages, hence the multiplication.
    return pages < 0 ? -1 : pages * ::sysconf(_SC_PAGESIZE);
}

}  // namespace

bool SanitizerBuild() {
    return plat::kAddressSanitizer;
}

int RunUnderAddressLimit(size_t extraBytes, const std::function<int()>& work) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        int result = 64;
        // The heap's free top, left mapped by earlier tests in this process, would count
        // as in use and then serve an allocation the limit is meant to refuse.
        ::malloc_trim(0);
        const long inUse = AddressSpaceInUse();
        const rlim_t limit = static_cast<rlim_t>(inUse + static_cast<long>(extraBytes));
        const rlimit r{limit, limit};
        if (inUse < 0 || ::setrlimit(RLIMIT_AS, &r) != 0) ::_exit(65);
        try {
            result = work();
        } catch (...) {  // keep the test runner's own handler out of the child
        }
        ::_exit(result);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

long PeakResidentBytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024L;
}
