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
 * Both see types.h's constants and the identity's (tervik_identity.h),
 * TERVIK_LANGID among them, and the list of the exports (tervik_exports.h).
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

/* The list of the exports, TERVIK_EXPORTS: X(name, ordinal, parameters). */
#include "tervik_exports.h"

/* Ordinals of the export table, TERVIK_ORD_ and the export's name. */
enum TervikOrdinal {
#define TERVIK_ORDINAL_OF(name, ordinal, parameters) TERVIK_ORD_##name = ordinal,
    TERVIK_EXPORTS(TERVIK_ORDINAL_OF)
#undef TERVIK_ORDINAL_OF
#define TERVIK_ONE_EXPORT(name, ordinal, parameters) +1
        TERVIK_EXPORT_COUNT = 0 TERVIK_EXPORTS(TERVIK_ONE_EXPORT)
#undef TERVIK_ONE_EXPORT
};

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
