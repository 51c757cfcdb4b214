// tervik_transcript.exe SEED CALLS FILE: the transcript of the random calls
// (call_transcript.h) made on tervik.dll, loaded by the Windows loader from
// this program's folder and resolved by name, written to FILE.  The native
// tests hold libtervik to it.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "call_transcript.h"
#include "langfunc.h"

namespace {

using call_transcript::Unit;

// Function is the exact pointer type of the export, given by the caller, so the calling convention
// travels with it. A missing name ends the process with code 2 here, before main opens FILE, so a
// file from an earlier run stays as it was.
template <typename Function>
Function resolve(HMODULE dll, const char* name)
{
    FARPROC address = GetProcAddress(dll, name);
    if (address == nullptr) {
        std::fprintf(stderr, "tervik.dll has no export %s\n", name);
        std::exit(2);
    }
    // The step through void* keeps compilers from warning about a cast between unrelated function
    // types.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(address));
}

// An argument of the transcript's portable types as the export takes it:
// its units are WCHAR, the same 16 bits; every other converts as it is.
inline LPWSTR as_export(Unit* units) { return reinterpret_cast<LPWSTR>(units); }
inline LPCWSTR as_export(const Unit* units) { return reinterpret_cast<LPCWSTR>(units); }
template <typename T>
T as_export(T value)
{
    return value;
}

// The exports of the DLL, one for each row of the list of exports, over the
// transcript's portable types.
struct Dll {
    explicit Dll(HMODULE dll)
    {
#define TRANSCRIPT_RESOLVE(name, ordinal, parameters) name##_ = resolve<decltype(&::name)>(dll, #name);
        TERVIK_EXPORTS(TRANSCRIPT_RESOLVE)
#undef TRANSCRIPT_RESOLVE
    }

#define TRANSCRIPT_EXPORT(name, ordinal, parameters) \
    template <typename... Args>                      \
    auto name(Args... args)                          \
    {                                                \
        return name##_(as_export(args)...);          \
    }                                                \
    decltype(&::name) name##_ = nullptr;
    TERVIK_EXPORTS(TRANSCRIPT_EXPORT)
#undef TRANSCRIPT_EXPORT
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: tervik_transcript SEED CALLS FILE\n");
        return 2;
    }
    // The module is not freed: the pointers in api lead into it and must stay valid until the
    // process ends.
    HMODULE dll = LoadLibraryA("tervik.dll");
    if (dll == nullptr) {
        std::fprintf(stderr, "tervik.dll does not load: error %lu\n", GetLastError());
        return 2;
    }
    Dll api(dll);
    // Both parsers give 0 for text without digits, so a mistyped SEED runs as seed 0 instead of
    // being refused.
    const auto transcript = call_transcript::make(api, std::strtoull(argv[1], nullptr, 10), std::atol(argv[2]));
    // Binary mode keeps the bytes exact; text mode would turn each 0x0A into 0x0D 0x0A and the
    // file would no longer equal the transcript.
    std::FILE* file = std::fopen(argv[3], "wb");
    // The order matters: the null test guards fwrite, and fclose comes last because buffered bytes
    // may reach the disk, and fail, only then. With an item size of 1, fwrite returns a byte count
    // that compares directly with the text's size.
    if (file == nullptr || std::fwrite(transcript.text().data(), 1, transcript.text().size(), file) != transcript.text().size() || std::fclose(file) != 0) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 2;
    }
    return 0;
}
