// Case mapping, letter classes and ANSI/OEM translation.  The byte forms of
// CharUpperA/CharLowerA pass the byte as the export's character argument
// (any value below 0x100); buffers longer than a DWORD count can say go
// through the export in pieces.
#include <stdint.h>

#include "counts.h"
#include "langfunc.h"
#include "tervik.h"

using tervik_lib::in_pieces;

namespace {

LPSTR as_character(int c) { return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(static_cast<uint8_t>(c))); }
int from_character(LPSTR mapped) { return static_cast<int>(reinterpret_cast<uintptr_t>(mapped)); }

}  // namespace

int tervik_char_upper_byte(int c)
{
    return from_character(CharUpperA(as_character(c)));
}

int tervik_char_lower_byte(int c)
{
    return from_character(CharLowerA(as_character(c)));
}

// A string's address is at least 0x100, so the export takes it as a string.
char* tervik_char_upper(char* text)
{
    return CharUpperA(text);
}

char* tervik_char_lower(char* text)
{
    return CharLowerA(text);
}

size_t tervik_char_upper_buff(char* text, size_t length)
{
    in_pieces(length, [&](size_t at, size_t n) { CharUpperBuffA(text + at, static_cast<DWORD>(n)); });
    return length;
}

size_t tervik_char_lower_buff(char* text, size_t length)
{
    in_pieces(length, [&](size_t at, size_t n) { CharLowerBuffA(text + at, static_cast<DWORD>(n)); });
    return length;
}

int tervik_is_char_alpha(int c)
{
    return IsCharAlphaA(static_cast<CHAR>(c));
}

int tervik_is_char_upper(int c)
{
    return IsCharUpperA(static_cast<CHAR>(c));
}

int tervik_is_char_lower(int c)
{
    return IsCharLowerA(static_cast<CHAR>(c));
}

int tervik_char_to_oem(const char* source, char* target)
{
    return CharToOemA(source, target);
}

int tervik_oem_to_char(const char* source, char* target)
{
    return OemToCharA(source, target);
}

int tervik_char_to_oem_buff(const char* source, char* target, size_t length)
{
    in_pieces(length, [&](size_t at, size_t n) { CharToOemBuffA(source + at, target + at, static_cast<DWORD>(n)); });
    return TERVIK_TRUE;
}

int tervik_oem_to_char_buff(const char* source, char* target, size_t length)
{
    in_pieces(length, [&](size_t at, size_t n) { OemToCharBuffA(source + at, target + at, static_cast<DWORD>(n)); });
    return TERVIK_TRUE;
}
