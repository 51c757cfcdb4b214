#include "api.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace bench {
namespace {

// Casting through the generic function pointer type tells the compiler that
// the conversion from FARPROC is deliberate.
// A missing function leaves the slot null and says so; `missing` counts it.
int missing = 0;

template <typename Fn>
void bind(Fn& slot, HMODULE module, const char* name)
{
    FARPROC address = module ? GetProcAddress(module, name) : nullptr;
    slot = reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(address));
    if (!address) {
        std::fprintf(stderr, "tervik_bench: %s is missing\n", name);
        ++missing;
    }
}

// The system's module of an export: user32 for the case, class and OEM
// functions (their names begin with Char, IsChar or OemToChar), kernel32 for
// the rest; none for GetANSICharset, which only tervik.dll has.
HMODULE system_module(const char* name, HMODULE user, HMODULE kernel)
{
    for (const char* prefix : {"Char", "IsChar", "OemToChar"})
        if (std::strncmp(name, prefix, std::strlen(prefix)) == 0) return user;
    return std::strcmp(name, "GetANSICharset") == 0 ? nullptr : kernel;
}

// Every export of the list, from tervik.dll, or with `user` and `kernel`
// from the system's module of each.
void bind_all(Functions& f, HMODULE tervik, HMODULE user, HMODULE kernel)
{
#define BENCH_BIND(name, ordinal, parameters)                                          \
    if (HMODULE module = tervik ? tervik : system_module(#name, user, kernel); module) \
        bind(f.name, module, #name);
    TERVIK_EXPORTS(BENCH_BIND)
#undef BENCH_BIND
}

HMODULE load(const char* name)
{
    HMODULE module = LoadLibraryA(name);
    if (!module) std::fprintf(stderr, "tervik_bench: cannot load %s (error %lu)\n", name, GetLastError());
    return module;
}

}  // namespace

bool resolve(Api& api)
{
    HMODULE tervik = load("tervik.dll");
    HMODULE user32 = load("user32.dll");
    HMODULE kernel32 = load("kernel32.dll");
    if (!tervik || !user32 || !kernel32) return false;
    bind_all(api.tervik, tervik, nullptr, nullptr);
    bind_all(api.system, nullptr, user32, kernel32);
    return missing == 0;
}

}  // namespace bench
