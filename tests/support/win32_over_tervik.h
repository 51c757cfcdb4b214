// The eighteen exports' parameter lists and conventions over tervik.h: each
// export as a call of the tervik_ function that gives its answers, with the
// export's signed 32-bit counts turned into the library's size_t ones.  The
// native tests of the exports run through these against libtervik, and the
// comparison with the real DLLs calls the library through them.
#ifndef TERVIK_WIN32_OVER_TERVIK_H
#define TERVIK_WIN32_OVER_TERVIK_H

#include <cstddef>
#include <cstdint>

#include "tervik.h"

namespace win32_over_tervik {

using BOOL = std::int32_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using LCID = std::uint32_t;
using LCTYPE = std::uint32_t;
using LANGID = std::uint16_t;
using CHAR = char;
using WCHAR = tervik_wchar;

// A source count: a negative one stands for a terminated text.
inline std::size_t source_count(int count) { return count < 0 ? TERVIK_TERMINATED : static_cast<std::size_t>(count); }

inline char* CharUpperA(char* argument)
{
    const auto value = reinterpret_cast<std::uintptr_t>(argument);
    if (value < 0x100)
        return reinterpret_cast<char*>(static_cast<std::uintptr_t>(tervik_char_upper_byte(static_cast<int>(value))));
    return tervik_char_upper(argument);
}

inline char* CharLowerA(char* argument)
{
    const auto value = reinterpret_cast<std::uintptr_t>(argument);
    if (value < 0x100)
        return reinterpret_cast<char*>(static_cast<std::uintptr_t>(tervik_char_lower_byte(static_cast<int>(value))));
    return tervik_char_lower(argument);
}

// The buffer forms read their DWORD length as a signed count.
inline std::size_t buffer_length(DWORD length)
{
    return static_cast<std::int32_t>(length) > 0 ? length : 0;
}

inline DWORD CharUpperBuffA(char* text, DWORD length)
{
    tervik_char_upper_buff(text, buffer_length(length));
    return length;
}

inline DWORD CharLowerBuffA(char* text, DWORD length)
{
    tervik_char_lower_buff(text, buffer_length(length));
    return length;
}

inline BOOL IsCharAlphaA(CHAR c) { return tervik_is_char_alpha(static_cast<unsigned char>(c)); }
inline BOOL IsCharUpperA(CHAR c) { return tervik_is_char_upper(static_cast<unsigned char>(c)); }
inline BOOL IsCharLowerA(CHAR c) { return tervik_is_char_lower(static_cast<unsigned char>(c)); }

inline BOOL CharToOemA(const char* source, char* target) { return tervik_char_to_oem(source, target); }
inline BOOL OemToCharA(const char* source, char* target) { return tervik_oem_to_char(source, target); }

inline BOOL CharToOemBuffA(const char* source, char* target, DWORD length)
{
    return tervik_char_to_oem_buff(source, target, buffer_length(length));
}

inline BOOL OemToCharBuffA(const char* source, char* target, DWORD length)
{
    return tervik_oem_to_char_buff(source, target, buffer_length(length));
}

inline int CompareStringA(LCID, DWORD flags, const char* text1, int count1, const char* text2, int count2)
{
    return tervik_compare_string(flags, text1, source_count(count1), text2, source_count(count2));
}

// A capacity of 0 or less asks for the size.
inline int GetLocaleInfoA(LCID locale, LCTYPE type, char* data, int capacity)
{
    return static_cast<int>(tervik_get_locale_info(locale, type, data, capacity > 0 ? capacity : 0));
}

inline UINT GetANSICharset() { return tervik_get_ansi_charset(); }
inline LANGID GetUserDefaultLangID() { return static_cast<LANGID>(tervik_get_user_default_lang_id()); }
inline LANGID GetSystemDefaultLangID() { return static_cast<LANGID>(tervik_get_system_default_lang_id()); }

// A source count below -1 or a negative capacity converts nothing; the
// library's empty conversion gives the same answer (0, and for
// WideCharToMultiByte a flag of 0 unless the code page is refused).
inline bool converts_nothing(int count, int capacity) { return count < -1 || capacity < 0; }

inline int MultiByteToWideChar(UINT code_page, DWORD, const char* source, int count, WCHAR* target, int capacity)
{
    if (converts_nothing(count, capacity)) return 0;
    return static_cast<int>(tervik_multi_byte_to_wide_char(code_page, source, source_count(count), target,
                                                           static_cast<std::size_t>(capacity)));
}

inline int WideCharToMultiByte(UINT code_page, DWORD, const WCHAR* source, int count, char* target, int capacity,
                               const char* default_char, BOOL* used_default)
{
    if (converts_nothing(count, capacity)) count = 0, capacity = 0;
    return static_cast<int>(tervik_wide_char_to_multi_byte(code_page, source, source_count(count), target,
                                                           static_cast<std::size_t>(capacity), default_char,
                                                           used_default));
}

}  // namespace win32_over_tervik

#endif
