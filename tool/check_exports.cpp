#include "check_exports.h"

#include <cstring>

#include "langfunc.h"

namespace tool {

namespace {

// The export's address as a pointer to its prototype in langfunc.h (named
// only in decltype: the tool imports nothing from the DLL).
template <typename Prototype>
Prototype* as(FARPROC proc)
{
    // The step through void (*)() is the neutral function type that GCC accepts without a warning
    // about mismatched function casts.
    return reinterpret_cast<Prototype*>(reinterpret_cast<void (*)()>(proc));
}

// CharUpperA and CharLowerA take either a string pointer or, when the high bits are zero, a single
// character in the pointer's low bits. They return the converted character in the same form, so
// the results are compared as pointers and never dereferenced.
LPSTR character(unsigned c) { return reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(c)); }

// got must be zero-terminated, which the callers ensure by zero-filling their buffers or by
// starting from a literal.
bool same(const char* got, const char* want) { return std::strcmp(got, want) == 0; }

bool multi_byte_to_wide_char(FARPROC p)
{
    WCHAR wide[2] = {0, 0};
    return as<decltype(MultiByteToWideChar)>(p)(TERVIK_CODE_PAGE, 0, "\xC0", 1, wide, 1) == 1 && wide[0] == 0x0104;
}

bool wide_char_to_multi_byte(FARPROC p)
{
    const WCHAR wide[] = {0x0104};
    char byte = 0;
    BOOL used = 1;
    return as<decltype(WideCharToMultiByte)>(p)(TERVIK_CODE_PAGE, 0, wide, 1, &byte, 1, nullptr, &used) == 1 &&
           static_cast<unsigned char>(byte) == 0xC0 && used == 0;
}

bool oem_to_char_buff(FARPROC p)
{
    // The Buff form converts just the one byte it is told to, so the terminator that same() needs
    // is the second, zero-filled element.
    char out[2] = "";
    return as<decltype(OemToCharBuffA)>(p)("\x80", out, 1) == -1 && same(out, "\xC0");
}

bool oem_to_char(FARPROC p)
{
    char out[4] = "";
    // The hex escape ends before '=' because that is no hex digit, so the expected text is the two
    // bytes 0xE3 0x3D.
    return as<decltype(OemToCharA)>(p)("\xC9\xCD", out) == -1 && same(out, "\xE3=");
}

bool char_upper_buff(FARPROC p)
{
    char text[] = "a\xE0";
    return as<decltype(CharUpperBuffA)>(p)(text, 2) == 2 && same(text, "A\xC0");
}

bool char_to_oem_buff(FARPROC p)
{
    char out[2] = "";
    return as<decltype(CharToOemBuffA)>(p)("\xC0", out, 1) == -1 && same(out, "\x80");
}

bool char_to_oem(FARPROC p)
{
    char out[2] = "";
    return as<decltype(CharToOemA)>(p)("\xB5", out) == -1 && same(out, "\xE7");
}

bool char_lower_buff(FARPROC p)
{
    char text[] = "\xA3";
    return as<decltype(CharLowerBuffA)>(p)(text, 1) == 1 && same(text, "\xBC");
}

bool get_locale_info(FARPROC p)
{
    char text[16] = "";
    // The returned 5 counts the four digits and the terminating zero.
    return as<decltype(GetLocaleInfoA)>(p)(0x0427, 0x1004, text, sizeof text) == 5 && same(text, "1257");
}

}  // namespace

// An export's ordinal and name: the TERVIK_ORD_ constants that langfunc.h
// makes from the list of exports in tervik_exports.h.
#define TOOL_EXPORT(name) TERVIK_ORD_##name, #name

const std::vector<ExportCheck>& export_checks()
{
    static const std::vector<ExportCheck> table = {
        {TOOL_EXPORT(MultiByteToWideChar), "1257, 0xC0 -> U+0104", multi_byte_to_wide_char},
        {TOOL_EXPORT(WideCharToMultiByte), "1257, U+0104 -> 0xC0, no default", wide_char_to_multi_byte},
        {TOOL_EXPORT(GetANSICharset), "186", [](FARPROC p) { return as<decltype(GetANSICharset)>(p)() == 186; }},
        {TOOL_EXPORT(OemToCharBuffA), "0x80 -> 0xC0, -1", oem_to_char_buff},
        {TOOL_EXPORT(OemToCharA), "0xC9 0xCD -> 0xE3 0x3D, -1", oem_to_char},
        {TOOL_EXPORT(IsCharUpperA), "0xC1 -> -1", [](FARPROC p) { return as<decltype(IsCharUpperA)>(p)('\xC1') == -1; }},
        {TOOL_EXPORT(IsCharLowerA), "0xE1 -> -1", [](FARPROC p) { return as<decltype(IsCharLowerA)>(p)('\xE1') == -1; }},
        {TOOL_EXPORT(IsCharAlphaA), "0xA8 -> -1", [](FARPROC p) { return as<decltype(IsCharAlphaA)>(p)('\xA8') == -1; }},
        {TOOL_EXPORT(GetUserDefaultLangID), "0x0427", [](FARPROC p) { return as<decltype(GetUserDefaultLangID)>(p)() == 0x0427; }},
        {TOOL_EXPORT(GetSystemDefaultLangID), "0x0427", [](FARPROC p) { return as<decltype(GetSystemDefaultLangID)>(p)() == 0x0427; }},
        {TOOL_EXPORT(GetLocaleInfoA), "0x0427, 0x1004 -> \"1257\", 5", get_locale_info},
        {TOOL_EXPORT(CompareStringA), "\"a\" vs \"A\" -> 1",
         [](FARPROC p) { return as<decltype(CompareStringA)>(p)(0x0427, 0, "a", -1, "A", -1) == 1; }},
        {TOOL_EXPORT(CharUpperBuffA), "\"a\\xE0\" -> \"A\\xC0\", 2", char_upper_buff},
        {TOOL_EXPORT(CharUpperA), "0xE0 -> 0xC0", [](FARPROC p) { return as<decltype(CharUpperA)>(p)(character(0xE0)) == character(0xC0); }},
        {TOOL_EXPORT(CharToOemBuffA), "0xC0 -> 0x80, -1", char_to_oem_buff},
        {TOOL_EXPORT(CharToOemA), "0xB5 -> 0xE7, -1", char_to_oem},
        {TOOL_EXPORT(CharLowerBuffA), "0xA3 -> 0xBC, 1", char_lower_buff},
        {TOOL_EXPORT(CharLowerA), "0x80 -> 0x90", [](FARPROC p) { return as<decltype(CharLowerA)>(p)(character(0x80)) == character(0x90); }},
    };
    return table;
}

}  // namespace tool
