#include "api.h"

#include <cstdio>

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

// Every name is looked up in `user` for the user32 functions and in `kernel`
// for the kernel32 ones; for tervik both are the DLL.
void bind_all(Functions& f, HMODULE user, HMODULE kernel)
{
    bind(f.CharUpperA, user, "CharUpperA");
    bind(f.CharLowerA, user, "CharLowerA");
    bind(f.CharUpperBuffA, user, "CharUpperBuffA");
    bind(f.CharLowerBuffA, user, "CharLowerBuffA");
    bind(f.IsCharAlphaA, user, "IsCharAlphaA");
    bind(f.IsCharUpperA, user, "IsCharUpperA");
    bind(f.IsCharLowerA, user, "IsCharLowerA");
    bind(f.CharToOemA, user, "CharToOemA");
    bind(f.OemToCharA, user, "OemToCharA");
    bind(f.CharToOemBuffA, user, "CharToOemBuffA");
    bind(f.OemToCharBuffA, user, "OemToCharBuffA");
    bind(f.CompareStringA, kernel, "CompareStringA");
    bind(f.GetLocaleInfoA, kernel, "GetLocaleInfoA");
    bind(f.MultiByteToWideChar, kernel, "MultiByteToWideChar");
    bind(f.WideCharToMultiByte, kernel, "WideCharToMultiByte");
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
    bind_all(api.tervik, tervik, tervik);
    bind_all(api.system, user32, kernel32);
    return missing == 0;
}

}  // namespace bench
