// The other half of the stubs cmake/KvnLazyLibrary.cmake writes: a C library the programs call
// directly (OpenSSL, libp11, xmlsec1) is opened at the first call of one of its functions, so that
// a program that never signs nor reads a certificate does not load it at its start.
//
// A stub's table entry is filled at its first call; until then the call comes here. A library or
// function that cannot be found ends the program as the loader would have done at its start: the
// stub's caller has no way to be told, and a call that went nowhere would corrupt its work.

#if defined(__linux__) && defined(__x86_64__)

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>

namespace {

// Laid out by the generated stubs.
struct KvnLazyLibrary {
    const char* soname;
    const char* const* names;
    void** table;
    std::size_t count;
    void* handle;
};

std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

[[noreturn]] void Fail(const char* what, const char* name, const char* reason) {
    std::fprintf(stderr, "%s %s: %s\n", what, name, reason ? reason : "");
    std::fflush(stderr);
    std::abort();
}

} // namespace

extern "C" __attribute__((visibility("hidden"))) void* KvnLazyFunction(KvnLazyLibrary* library,
                                                                       unsigned index) {
    const std::lock_guard guard(Lock());
    if (index >= library->count)
        Fail("Nieznana funkcja biblioteki", library->soname, nullptr);
    if (!library->handle) {
        library->handle = dlopen(library->soname, RTLD_NOW | RTLD_GLOBAL);
        if (!library->handle)
            Fail("Nie można otworzyć biblioteki", library->soname, dlerror());
    }
    void* function = dlsym(library->handle, library->names[index]);
    if (!function)
        Fail("Brak funkcji w bibliotece", library->names[index], dlerror());
    __atomic_store_n(&library->table[index], function, __ATOMIC_RELEASE);
    return function;
}

#endif
