/*
 * types.h - the Win32 types of the export prototypes, for the library's own
 * sources.  They have the sizes and signedness of the platform's types, so the
 * exports keep the Win32 binary interface, but they come from <stdint.h>: the
 * library builds without the platform headers, natively as well as for Win32.
 */
#ifndef LANGFUNC_TYPES_H
#define LANGFUNC_TYPES_H

#include <stdint.h>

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

/* Every export removes its own arguments (stdcall) on 32-bit x86 Windows;
   elsewhere the native convention is the only one. */
#if defined(_WIN32) && defined(__i386__)
#define LANGFUNC_STDCALL __attribute__((stdcall))
#else
#define LANGFUNC_STDCALL
#endif

#endif /* LANGFUNC_TYPES_H */
