// Every export of tervik.dll with benign arguments, one 32-bit slot each, and
// the answer in EAX that they give: for tests that call the exports through a
// probe of the calling convention or of the caller's state.  32-bit only.
#ifndef TERVIK_EXPORT_CALLS_H
#define TERVIK_EXPORT_CALLS_H

#include <windows.h>

#include <cstdint>
#include <vector>

namespace tervik_test {

inline char scratch_a[64] = "abc";   // source strings
inline char scratch_b[64];           // destinations
inline char scratch_c[64] = "abc";   // mapped in place
inline WCHAR scratch_w[64];          // wide destination
inline const WCHAR wide_source[] = {L'a', L'b', 0};
inline BOOL used_default = 0x55;

struct Export {
    const char* name;
    WORD ordinal;
    std::vector<std::uint32_t> args;  // benign arguments, one 32-bit slot each
    std::uint32_t result;             // EAX for those arguments
    std::uint32_t result_mask = 0xFFFFFFFF;
};

constexpr std::uint32_t kTrue = 0xFFFFFFFF;  // the module's BOOL true
constexpr std::uint32_t kLangIdBits = 0xFFFF;

inline std::uint32_t address(const void* p) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p)); }

inline const std::vector<Export>& exports()
{
    static const std::vector<Export> table = {
        {"MultiByteToWideChar", 1, {1257, 0, address(scratch_a), 0xFFFFFFFF, address(scratch_w), 64}, 4},
        {"WideCharToMultiByte", 2,
         {1257, 0, address(wide_source), 0xFFFFFFFF, address(scratch_b), 64, 0, address(&used_default)}, 3},
        {"GetANSICharset", 3, {}, 186},
        {"OemToCharBuffA", 4, {address(scratch_a), address(scratch_b), 3}, kTrue},
        {"OemToCharA", 5, {address(scratch_a), address(scratch_b)}, kTrue},
        {"IsCharUpperA", 6, {'A'}, kTrue},
        {"IsCharLowerA", 7, {'a'}, kTrue},
        {"IsCharAlphaA", 8, {0xE0}, kTrue},
        {"GetUserDefaultLangID", 9, {}, 0x0427, kLangIdBits},
        {"GetSystemDefaultLangID", 10, {}, 0x0427, kLangIdBits},
        {"GetLocaleInfoA", 11, {0x0427, 0x02, address(scratch_b), sizeof scratch_b}, 11},
        {"CompareStringA", 12, {0x0427, 0, address("a"), 0xFFFFFFFF, address("b"), 0xFFFFFFFF}, 1},
        {"CharUpperBuffA", 13, {address(scratch_c), 3}, 3},
        {"CharUpperA", 14, {0xE0}, 0xC0},
        {"CharToOemBuffA", 15, {address(scratch_a), address(scratch_b), 3}, kTrue},
        {"CharToOemA", 16, {address(scratch_a), address(scratch_b)}, kTrue},
        {"CharLowerBuffA", 17, {address(scratch_c), 3}, 3},
        {"CharLowerA", 18, {'A'}, 'a'},
    };
    return table;
}

}  // namespace tervik_test

#endif
