/*
 * tervik_identity.h - the module's identity, one set of constants for both
 * public headers: types.h (with langfunc.h, for hosts of tervik.dll) and
 * tervik.h (libtervik) include it.
 */
#ifndef TERVIK_IDENTITY_H
#define TERVIK_IDENTITY_H

/* The language of the module: what GetUserDefaultLangID and
   GetSystemDefaultLangID answer, and the locale that GetLocaleInfoA serves
   (LANG_LITHUANIAN, SUBLANG_DEFAULT). */
#define TERVIK_LANGID 0x0427

/* The character set that GetANSICharset reports (BALTIC_CHARSET). */
#define TERVIK_ANSI_CHARSET 186

/* The locale's ANSI code page, Windows-1257: the one that the conversions
   accept besides 0 (CP_ACP), and the number whose text GetLocaleInfoA
   gives for LOCALE_IDEFAULTANSICODEPAGE. */
#define TERVIK_CODE_PAGE 1257

#endif /* TERVIK_IDENTITY_H */
