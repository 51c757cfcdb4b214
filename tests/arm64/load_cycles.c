// Loads and unloads the DLL over and over: each cycle must answer, every
// other one after a first WideCharToMultiByte, which builds the reverse
// table that the unload must release, and each unload must take the DLL
// out of the process (the loader finds it no more by its name).
//   load_cycles.exe PATH_OF_DLL
#include "exports.h"

enum { kCycles = 200 };

static int cycle(const char* path, int convert)
{
    HMODULE module = load_module(path);
    const Exports dll = exports_of(module);
    char text[] = "Ab\xE0z";
    int ok = dll.GetANSICharset() == 186 && dll.CharUpperA(text) == text && same_text(text, "AB\xC0Z");
    if (convert) {
        static const WCHAR units[] = {0x0041, 0x0104, 0x20AC, 0x0410, 0};
        char bytes[8];
        ok = ok && dll.WideCharToMultiByte(1257, 0, units, -1, bytes, sizeof bytes, NULL, NULL) == 5 &&
             same_text(bytes, "A\xC0\x80?");
    }
    ok = ok && FreeLibrary(module) && GetModuleHandleA("tervik.dll") == NULL;
    return ok;
}

int test_main(const char* path)
{
    check(GetModuleHandleA("tervik.dll") == NULL, "not loaded before the first cycle");
    for (int i = 0; i < kCycles; ++i) {
        if (cycle(path, i % 2)) continue;
        put("cycle ");
        put_int(i);
        put_line(": wrong answer or still loaded");
        return 1;
    }
    put("load cycles: ");
    put_int(kCycles);
    put_line(", each answered and unloaded");
    return failures() ? 1 : 0;
}
