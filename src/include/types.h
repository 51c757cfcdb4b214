/*
 * types.h - the Win32 types of the export prototypes, for the library's own
 * sources, and the constants that the exports and their callers share.
 *
 * The types have the sizes and signedness of the platform's types, so the
 * exports keep the Win32 binary interface, but they come from <stdint.h>: the
 * library builds without the platform headers, natively as well as for Win32.
 * A host, which has the platform's own types, sees only the constants.
 */
#ifndef LANGFUNC_TYPES_H
#define LANGFUNC_TYPES_H

#include <stdint.h>

#ifdef LANGFUNC_BUILD
/* clang-format off */
typedef int32_t         BOOL;
typedef uint32_t        DWORD;
typedef uint32_t        UINT;
typedef uint32_t        LCID;
typedef uint32_t        LCTYPE;
typedef uint16_t        LANGID;
typedef char            CHAR;
typedef uint16_t        WCHAR;
typedef char*           LPSTR;
typedef const char*     LPCSTR;
typedef WCHAR*          LPWSTR;
typedef const WCHAR*    LPCWSTR;
typedef BOOL*           LPBOOL;
/* clang-format on */
#endif

/* Every export removes its own arguments (stdcall) on 32-bit x86 Windows;
   elsewhere the native convention is the only one. */
#if defined(_WIN32) && defined(__i386__)
#define LANGFUNC_STDCALL __attribute__((stdcall))
#else
#define LANGFUNC_STDCALL
#endif

/* The module's identity: TERVIK_LANGID, TERVIK_ANSI_CHARSET and
   TERVIK_CODE_PAGE. */
#include "tervik_identity.h"

/* The flags that CompareStringA reads and its three results.  The platform
   headers define the same names with the same values, spelled alike, so
   either may come first. */
#ifndef NORM_IGNORECASE
#define NORM_IGNORECASE 0x00000001
#endif
#ifndef SORT_STRINGSORT
#define SORT_STRINGSORT 0x00001000
#endif
#ifndef CSTR_LESS_THAN
#define CSTR_LESS_THAN    1
#define CSTR_EQUAL        2
#define CSTR_GREATER_THAN 3
#endif

#endif /* LANGFUNC_TYPES_H */
