/*
 * langfunc.h - the eighteen exports of tervik.dll.
 *
 * Host programs include this header (it pulls in <windows.h>) and link
 * against libtervik.dll.a or tervik.lib, or load tervik.dll at run time and
 * resolve the exports by name or by the ordinals below.  Seventeen exports
 * carry the names and parameter lists of user32/kernel32 functions; link the
 * import library before user32/kernel32 so that these names resolve here.
 *
 * The library's own sources define LANGFUNC_BUILD: they see the same
 * prototypes over portable types and never include the platform headers, so
 * the definitions stay apart from the system's declarations of these names.
 * Both see types.h's constants, TERVIK_LANGID among them.
 */
#ifndef LANGFUNC_H
#define LANGFUNC_H

#ifdef LANGFUNC_BUILD
#include "types.h"
#define LANGFUNC_API LANGFUNC_STDCALL
#else
#include <windows.h>
#include "types.h"
#define LANGFUNC_API __declspec(dllimport) WINAPI
#endif

/* Ordinals of the export table; fixed, base 1. */
#define TERVIK_ORD_MultiByteToWideChar    1
#define TERVIK_ORD_WideCharToMultiByte    2
#define TERVIK_ORD_GetANSICharset         3
#define TERVIK_ORD_OemToCharBuffA         4
#define TERVIK_ORD_OemToCharA             5
#define TERVIK_ORD_IsCharUpperA           6
#define TERVIK_ORD_IsCharLowerA           7
#define TERVIK_ORD_IsCharAlphaA           8
#define TERVIK_ORD_GetUserDefaultLangID   9
#define TERVIK_ORD_GetSystemDefaultLangID 10
#define TERVIK_ORD_GetLocaleInfoA         11
#define TERVIK_ORD_CompareStringA         12
#define TERVIK_ORD_CharUpperBuffA         13
#define TERVIK_ORD_CharUpperA             14
#define TERVIK_ORD_CharToOemBuffA         15
#define TERVIK_ORD_CharToOemA             16
#define TERVIK_ORD_CharLowerBuffA         17
#define TERVIK_ORD_CharLowerA             18

/* The character set that GetANSICharset reports (BALTIC_CHARSET). */
#define TERVIK_ANSI_CHARSET 186

#ifdef __cplusplus
extern "C" {
#endif

/* clang-format off */
/* Code page conversion: code page 0 or 1257 only. */
int    LANGFUNC_API MultiByteToWideChar(UINT CodePage, DWORD dwFlags,
                                        LPCSTR lpMultiByteStr, int cbMultiByte,
                                        LPWSTR lpWideCharStr, int cchWideChar);
int    LANGFUNC_API WideCharToMultiByte(UINT CodePage, DWORD dwFlags,
                                        LPCWSTR lpWideCharStr, int cchWideChar,
                                        LPSTR lpMultiByteStr, int cbMultiByte,
                                        LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar);

/* Locale identity: Lithuanian, BALTIC_CHARSET. */
UINT   LANGFUNC_API GetANSICharset(void);
LANGID LANGFUNC_API GetUserDefaultLangID(void);
LANGID LANGFUNC_API GetSystemDefaultLangID(void);
int    LANGFUNC_API GetLocaleInfoA(LCID Locale, LCTYPE LCType, LPSTR lpLCData, int cchData);

/* ANSI/OEM translation. */
BOOL   LANGFUNC_API OemToCharBuffA(LPCSTR lpszSrc, LPSTR lpszDst, DWORD cchDstLength);
BOOL   LANGFUNC_API OemToCharA(LPCSTR pSrc, LPSTR pDst);
BOOL   LANGFUNC_API CharToOemBuffA(LPCSTR lpszSrc, LPSTR lpszDst, DWORD cchDstLength);
BOOL   LANGFUNC_API CharToOemA(LPCSTR pSrc, LPSTR pDst);

/* Letter classes: TRUE is -1. */
BOOL   LANGFUNC_API IsCharUpperA(CHAR ch);
BOOL   LANGFUNC_API IsCharLowerA(CHAR ch);
BOOL   LANGFUNC_API IsCharAlphaA(CHAR ch);

/* Collation. */
int    LANGFUNC_API CompareStringA(LCID Locale, DWORD dwCmpFlags,
                                   LPCSTR lpString1, int cchCount1,
                                   LPCSTR lpString2, int cchCount2);

/* Case mapping. */
DWORD  LANGFUNC_API CharUpperBuffA(LPSTR lpsz, DWORD cchLength);
LPSTR  LANGFUNC_API CharUpperA(LPSTR lpsz);
DWORD  LANGFUNC_API CharLowerBuffA(LPSTR lpsz, DWORD cchLength);
LPSTR  LANGFUNC_API CharLowerA(LPSTR lpsz);
/* clang-format on */

#ifdef __cplusplus
}
#endif

#endif /* LANGFUNC_H */
