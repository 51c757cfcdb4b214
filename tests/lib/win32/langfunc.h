// langfunc.h for the native tests of the exports built against tervik.h:
// the Win32 names and types of the exports, each export a call into
// libtervik (win32_over_tervik.h), so that the same tests check the
// library's interface.  The names are the rows of the list of exports,
// and the flags and results those of the DLL's types.h.
#ifndef TERVIK_TEST_LANGFUNC_OVER_TERVIK_H
#define TERVIK_TEST_LANGFUNC_OVER_TERVIK_H

#include "tervik_exports.h"
#include "types.h"
#include "win32_over_tervik.h"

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

#define TERVIK_TEST_EXPORT_OVER_TERVIK(name, ordinal, parameters) using win32_over_tervik::name;
TERVIK_EXPORTS(TERVIK_TEST_EXPORT_OVER_TERVIK)
#undef TERVIK_TEST_EXPORT_OVER_TERVIK

#endif
