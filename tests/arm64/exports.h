// The eighteen exports of tervik.dll as function pointers, taken from a
// module loaded at run time: the tests load the DLL by its path, so that
// one program runs against either build of it.  ARM64 and x64 have one
// calling convention each, so the pointers need no WINAPI.
#ifndef TERVIK_ARM64_EXPORTS_H
#define TERVIK_ARM64_EXPORTS_H

#include "runtime.h"

// clang-format off
typedef struct {
    LPSTR  (*CharUpperA)(LPSTR);
    LPSTR  (*CharLowerA)(LPSTR);
    DWORD  (*CharUpperBuffA)(LPSTR, DWORD);
    DWORD  (*CharLowerBuffA)(LPSTR, DWORD);
    BOOL   (*CharToOemA)(LPCSTR, LPSTR);
    BOOL   (*OemToCharA)(LPCSTR, LPSTR);
    BOOL   (*CharToOemBuffA)(LPCSTR, LPSTR, DWORD);
    BOOL   (*OemToCharBuffA)(LPCSTR, LPSTR, DWORD);
    BOOL   (*IsCharAlphaA)(CHAR);
    BOOL   (*IsCharUpperA)(CHAR);
    BOOL   (*IsCharLowerA)(CHAR);
    int    (*CompareStringA)(LCID, DWORD, LPCSTR, int, LPCSTR, int);
    int    (*GetLocaleInfoA)(LCID, LCTYPE, LPSTR, int);
    LANGID (*GetUserDefaultLangID)(void);
    LANGID (*GetSystemDefaultLangID)(void);
    UINT   (*GetANSICharset)(void);
    int    (*MultiByteToWideChar)(UINT, DWORD, LPCSTR, int, LPWSTR, int);
    int    (*WideCharToMultiByte)(UINT, DWORD, LPCWSTR, int, LPSTR, int, LPCSTR, LPBOOL);
} Exports;
// clang-format on

// Every export of `module`; the program ends with status 2 if one is missing.
Exports exports_of(HMODULE module);

#endif
