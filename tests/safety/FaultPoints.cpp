#include "FaultPoints.h"

// No header that declares the replaced functions is included: theirs differ in exception
// specifications, and only the symbols matter.
#include <dlfcn.h>

extern "C" [[noreturn]] void _exit(int status);

namespace tessaro::safety::faults {

namespace {

int g_killAt = 0; // 0: disarmed
int g_reached = 0;

void point() {
    if (g_killAt > 0 && ++g_reached == g_killAt)
        _exit(kKilled);
}

template <typename F> F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

void killAt(int n) {
    g_reached = 0;
    g_killAt = n;
}

void disarm() {
    g_killAt = 0;
}

} // namespace tessaro::safety::faults

using tessaro::safety::faults::point;
using tessaro::safety::faults::real;

extern "C" {

int rename(const char* from, const char* to) {
    static const auto call = real<int (*)(const char*, const char*)>("rename");
    point();
    const int rc = call(from, to);
    point();
    return rc;
}

int unlink(const char* path) {
    static const auto call = real<int (*)(const char*)>("unlink");
    point();
    const int rc = call(path);
    point();
    return rc;
}

int remove(const char* path) {
    static const auto call = real<int (*)(const char*)>("remove");
    point();
    const int rc = call(path);
    point();
    return rc;
}

int fsync(int fd) {
    static const auto call = real<int (*)(int)>("fsync");
    point();
    const int rc = call(fd);
    point();
    return rc;
}

int fdatasync(int fd) {
    static const auto call = real<int (*)(int)>("fdatasync");
    point();
    const int rc = call(fd);
    point();
    return rc;
}

} // extern "C"
