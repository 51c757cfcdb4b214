// langfunc.h for the native tests of the exports built against tervik.h:
// the Win32 names and types of the exports, each export a call into
// libtervik (win32_over_tervik.h), so that the same tests check the
// library's interface.
#ifndef TERVIK_TEST_LANGFUNC_OVER_TERVIK_H
#define TERVIK_TEST_LANGFUNC_OVER_TERVIK_H

#include "win32_over_tervik.h"

#define NORM_IGNORECASE   0x00000001
#define SORT_STRINGSORT   0x00001000
#define CSTR_LESS_THAN    TERVIK_LESS_THAN
#define CSTR_EQUAL        TERVIK_EQUAL
#define CSTR_GREATER_THAN TERVIK_GREATER_THAN

typedef char* LPSTR;
typedef const char* LPCSTR;
typedef win32_over_tervik::WCHAR* LPWSTR;
typedef const win32_over_tervik::WCHAR* LPCWSTR;
typedef win32_over_tervik::BOOL* LPBOOL;
using win32_over_tervik::BOOL;
using win32_over_tervik::CHAR;
using win32_over_tervik::DWORD;
using win32_over_tervik::LANGID;
using win32_over_tervik::LCID;
using win32_over_tervik::LCTYPE;
using win32_over_tervik::UINT;
using win32_over_tervik::WCHAR;

using win32_over_tervik::CharLowerA;
using win32_over_tervik::CharLowerBuffA;
using win32_over_tervik::CharToOemA;
using win32_over_tervik::CharToOemBuffA;
using win32_over_tervik::CharUpperA;
using win32_over_tervik::CharUpperBuffA;
using win32_over_tervik::CompareStringA;
using win32_over_tervik::GetANSICharset;
using win32_over_tervik::GetLocaleInfoA;
using win32_over_tervik::GetSystemDefaultLangID;
using win32_over_tervik::GetUserDefaultLangID;
using win32_over_tervik::IsCharAlphaA;
using win32_over_tervik::IsCharLowerA;
using win32_over_tervik::IsCharUpperA;
using win32_over_tervik::MultiByteToWideChar;
using win32_over_tervik::OemToCharA;
using win32_over_tervik::OemToCharBuffA;
using win32_over_tervik::WideCharToMultiByte;

#endif
