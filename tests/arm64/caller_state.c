// The caller's state across every export: x19-x28, d8-d15, x29 and sp hold
// the same values after each call as before it, as the ARM64 calling
// convention asks of a callee.  Each export is called with work long enough
// for its vector kernels (texts of 300 bytes), and also with the arguments
// that take its early ways out, through call_keeping_state.S.
//   caller_state.exe PATH_OF_DLL
#include "exports.h"

uint64_t call_keeping_state(const void* function, const uint64_t arguments[8], uint32_t* broken);

static const char* const kKept[] = {"x19", "x20", "x21", "x22", "x23", "x24", "x25", "x26", "x27", "x28",
                                    "d8", "d9", "d10", "d11", "d12", "d13", "d14", "d15", "sp", "x29"};

static unsigned char text[301], target[301], other[301];
static WCHAR units[301];
static BOOL used_default;

static void call(const char* name, const void* function, uint64_t a0, uint64_t a1, uint64_t a2, uint64_t a3,
                 uint64_t a4, uint64_t a5, uint64_t a6, uint64_t a7)
{
    const uint64_t arguments[8] = {a0, a1, a2, a3, a4, a5, a6, a7};
    uint32_t broken = 0;
    call_keeping_state(function, arguments, &broken);
    for (int bit = 0; bit < 20; ++bit) {
        if ((broken >> bit & 1) == 0) continue;
        put("FAIL: ");
        put(name);
        put(" did not keep ");
        put_line(kKept[bit]);
        count_failure();
    }
}

#define CALL(name, ...) call(#name, (const void*)dll.name, __VA_ARGS__)

static void fill(void)
{
    for (int i = 0; i < 300; ++i) {
        text[i] = (unsigned char)(i % 7 == 0 ? 0xC0 + i % 64 : 'a' + i % 26);
        other[i] = text[i];
        units[i] = (WCHAR)(i % 5 == 0 ? 0x0104 : i % 11 == 0 ? 0x0410
                                                             : 'A' + i % 26);
    }
    other[299] = 'z';
    text[300] = other[300] = 0;
    units[300] = 0;
}

int test_main(const char* path)
{
    const Exports dll = exports_of(load_module(path));
    const uint64_t t = (uintptr_t)text, o = (uintptr_t)other, d = (uintptr_t)target, u = (uintptr_t)units;
    const uint64_t used = (uintptr_t)&used_default;
    for (int round = 0; round < 2; ++round) {
        // The first round builds what an export builds at its first call
        // (the reverse table of WideCharToMultiByte), the second finds it.
        fill();
        CALL(CharUpperA, t, 0, 0, 0, 0, 0, 0, 0);
        CALL(CharLowerA, t, 0, 0, 0, 0, 0, 0, 0);
        CALL(CharUpperA, 0xE0, 0, 0, 0, 0, 0, 0, 0);
        CALL(CharUpperBuffA, t, 300, 0, 0, 0, 0, 0, 0);
        CALL(CharLowerBuffA, t, 300, 0, 0, 0, 0, 0, 0);
        CALL(CharLowerBuffA, 0, 0, 0, 0, 0, 0, 0, 0);
        CALL(CharToOemA, t, d, 0, 0, 0, 0, 0, 0);
        CALL(OemToCharA, t, d, 0, 0, 0, 0, 0, 0);
        CALL(CharToOemBuffA, t, d, 300, 0, 0, 0, 0, 0);
        CALL(OemToCharBuffA, t, t, 300, 0, 0, 0, 0, 0);
        CALL(IsCharAlphaA, 0xE0, 0, 0, 0, 0, 0, 0, 0);
        CALL(IsCharUpperA, 0xC0, 0, 0, 0, 0, 0, 0, 0);
        CALL(IsCharLowerA, 0x41, 0, 0, 0, 0, 0, 0, 0);
        fill();
        CALL(CompareStringA, 0x427, 0, t, (uint64_t)-1, o, (uint64_t)-1, 0, 0);
        CALL(CompareStringA, 0x427, NORM_IGNORECASE | SORT_STRINGSORT, t, 300, o, 299, 0, 0);
        CALL(CompareStringA, 0x427, 0, 0, 0, 0, 0, 0, 0);
        CALL(GetLocaleInfoA, 0x427, 0x02, d, 300, 0, 0, 0, 0);
        CALL(GetLocaleInfoA, 0x409, 0x02, 0, 0, 0, 0, 0, 0);
        CALL(GetUserDefaultLangID, 0, 0, 0, 0, 0, 0, 0, 0);
        CALL(GetSystemDefaultLangID, 0, 0, 0, 0, 0, 0, 0, 0);
        CALL(GetANSICharset, 0, 0, 0, 0, 0, 0, 0, 0);
        CALL(MultiByteToWideChar, 0, 0, t, (uint64_t)-1, u, 301, 0, 0);
        CALL(MultiByteToWideChar, 1, 0, t, (uint64_t)-1, u, 301, 0, 0);
        fill();
        CALL(WideCharToMultiByte, 0, 0, u, (uint64_t)-1, d, 301, 0, 0);
        CALL(WideCharToMultiByte, 1257, 0, u, 300, d, 300, (uintptr_t) "*", used);
        CALL(WideCharToMultiByte, 1257, 0, u, 6, d, 6, 0, 0);
    }
    if (failures() == 0) put_line("every export kept the caller's registers");
    return failures() ? 1 : 0;
}
