// Every export of tervik.dll with benign arguments and the answer that they
// give, and a way to call an export through the probe of this build's
// bitness (stdcall_probe on x86, x64_probe on x64), for tests of the calling
// convention and of the caller's state.
#ifndef TERVIK_EXPORT_CALLS_H
#define TERVIK_EXPORT_CALLS_H

#include <windows.h>

#include "langfunc.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tervik_test {

inline char scratch_a[64] = "abc";  // source strings
inline char scratch_b[64];          // destinations
inline char scratch_c[64] = "abc";  // mapped in place
inline WCHAR scratch_w[64];         // wide destination
inline const WCHAR wide_source[] = {L'a', L'b', 0};
inline BOOL used_default = 0x55;

// One argument or result: a 32-bit stack slot and EAX on x86, a 64-bit
// register on x64.
using Word = std::uintptr_t;

constexpr Word kTrue = 0xFFFFFFFF;  // the module's BOOL true, in EAX
constexpr Word kDwordBits = 0xFFFFFFFF;
constexpr Word kLangIdBits = 0xFFFF;
constexpr Word kWholeRegister = ~Word{0};  // pointers, and the characters CharUpperA/CharLowerA give

struct Export {
    const char* name;
    WORD ordinal;
    std::vector<Word> args;  // benign arguments
    Word result;             // the result for those arguments
    Word result_mask = kDwordBits;
};

inline Word address(const void* p) { return reinterpret_cast<Word>(p); }

// An export's name and ordinal: the TERVIK_ORD_ constants that langfunc.h
// makes from the list of exports in tervik_exports.h.
#define TERVIK_TEST_EXPORT(name) #name, TERVIK_ORD_##name

inline const std::vector<Export>& exports()
{
    // clang-format off
    static const std::vector<Export> table = {
        {TERVIK_TEST_EXPORT(MultiByteToWideChar), {1257, 0, address(scratch_a), 0xFFFFFFFF, address(scratch_w), 64}, 4},
        {TERVIK_TEST_EXPORT(WideCharToMultiByte),
         {1257, 0, address(wide_source), 0xFFFFFFFF, address(scratch_b), 64, 0, address(&used_default)}, 3},
        {TERVIK_TEST_EXPORT(GetANSICharset), {}, 186},
        {TERVIK_TEST_EXPORT(OemToCharBuffA), {address(scratch_a), address(scratch_b), 3}, kTrue},
        {TERVIK_TEST_EXPORT(OemToCharA), {address(scratch_a), address(scratch_b)}, kTrue},
        {TERVIK_TEST_EXPORT(IsCharUpperA), {'A'}, kTrue},
        {TERVIK_TEST_EXPORT(IsCharLowerA), {'a'}, kTrue},
        {TERVIK_TEST_EXPORT(IsCharAlphaA), {0xE0}, kTrue},
        {TERVIK_TEST_EXPORT(GetUserDefaultLangID), {}, 0x0427, kLangIdBits},
        {TERVIK_TEST_EXPORT(GetSystemDefaultLangID), {}, 0x0427, kLangIdBits},
        {TERVIK_TEST_EXPORT(GetLocaleInfoA), {0x0427, 0x02, address(scratch_b), sizeof scratch_b}, 11},
        {TERVIK_TEST_EXPORT(CompareStringA), {0x0427, 0, address("a"), 0xFFFFFFFF, address("b"), 0xFFFFFFFF}, 1},
        {TERVIK_TEST_EXPORT(CharUpperBuffA), {address(scratch_c), 3}, 3},
        {TERVIK_TEST_EXPORT(CharUpperA), {0xE0}, 0xC0, kWholeRegister},
        {TERVIK_TEST_EXPORT(CharToOemBuffA), {address(scratch_a), address(scratch_b), 3}, kTrue},
        {TERVIK_TEST_EXPORT(CharToOemA), {address(scratch_a), address(scratch_b)}, kTrue},
        {TERVIK_TEST_EXPORT(CharLowerBuffA), {address(scratch_c), 3}, 3},
        {TERVIK_TEST_EXPORT(CharLowerA), {'A'}, 'a', kWholeRegister},
    };
    // clang-format on
    return table;
}

// The exports that walk strings, on inputs of kLongUnits units that start at
// an odd address: long enough for their vector loops, with a head and a tail
// around them.  The text holds every byte but 0 (and the units of those bytes
// and one without a byte), so each path for letters and non-letters runs.
constexpr std::uint32_t kLongUnits = 1000;
inline char long_text[kLongUnits + 2];    // [1..] the source, zero-terminated
inline char long_twin[kLongUnits + 2];    // the same text, for comparisons
inline char long_later[kLongUnits + 2];   // the same but greater in its last byte
inline char long_mapped[kLongUnits + 2];  // mapped in place
inline char long_bytes[kLongUnits + 2];   // destinations
inline WCHAR long_units[kLongUnits + 2];  // [1..] wide source, zero-terminated
inline WCHAR long_wide[kLongUnits + 2];   // wide destination

inline const std::vector<Export>& long_calls()
{
    static const std::vector<Export> table = [] {
        for (std::uint32_t i = 1; i <= kLongUnits; ++i) {
            long_text[i] = long_twin[i] = long_later[i] = long_mapped[i] = static_cast<char>(1 + i % 255);
            long_units[i] = i % 7 == 0 ? 0x0410 : static_cast<WCHAR>(1 + i % 255);
        }
        long_later[kLongUnits] = static_cast<char>(long_later[kLongUnits] + 1);
        const Word text = address(long_text + 1), twin = address(long_twin + 1);
        const Word later = address(long_later + 1), mapped = address(long_mapped + 1);
        const Word bytes = address(long_bytes + 1), wide = address(long_wide + 1);
        const Word units = address(long_units + 1), n = kLongUnits, terminated = 0xFFFFFFFF;
        return std::vector<Export>{
            {TERVIK_TEST_EXPORT(MultiByteToWideChar), {1257, 0, text, n, wide, n}, n},
            {TERVIK_TEST_EXPORT(MultiByteToWideChar), {1257, 0, text, terminated, wide, n + 1}, n + 1},
            {TERVIK_TEST_EXPORT(WideCharToMultiByte), {1257, 0, units, n, bytes, n, 0, 0}, n},
            {TERVIK_TEST_EXPORT(WideCharToMultiByte), {1257, 0, units, terminated, bytes, n + 1, 0, 0}, n + 1},
            {TERVIK_TEST_EXPORT(OemToCharBuffA), {text, bytes, n}, kTrue},
            {TERVIK_TEST_EXPORT(OemToCharA), {text, bytes}, kTrue},
            {TERVIK_TEST_EXPORT(CompareStringA), {0x0427, 0, text, n, twin, n}, 2},
            {TERVIK_TEST_EXPORT(CompareStringA), {0x0427, NORM_IGNORECASE, text, terminated, later, terminated}, 1},
            {TERVIK_TEST_EXPORT(CharUpperBuffA), {mapped, n}, n},
            {TERVIK_TEST_EXPORT(CharUpperA), {mapped}, mapped, kWholeRegister},
            {TERVIK_TEST_EXPORT(CharToOemBuffA), {text, bytes, n}, kTrue},
            {TERVIK_TEST_EXPORT(CharToOemA), {text, bytes}, kTrue},
            {TERVIK_TEST_EXPORT(CharLowerBuffA), {mapped, n}, n},
            {TERVIK_TEST_EXPORT(CharLowerA), {mapped}, mapped, kWholeRegister},
        };
    }();
    return table;
}

struct ExportCall {
    Word value;          // EAX on x86, RAX whole on x64
    std::string broken;  // how the callee broke the calling convention; empty when it kept it
};

// Calls `function` as a caller of this bitness does.
ExportCall call_export(const void* function, const std::vector<Word>& args);

}  // namespace tervik_test

#endif
