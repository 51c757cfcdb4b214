/*
 * tervik_exports.h - the list of the eighteen exports of tervik.dll.
 *
 * One row each, X(name, ordinal, parameters), in the order of the export
 * table, whose ordinals are fixed, base 1.  Every parameter is one 32-bit
 * stack slot on x86 (a stdcall name is decorated name@4*parameters).  The
 * rows name what langfunc.h declares, so a face that has the declarations
 * takes each export's type from its name; this header includes nothing, so
 * that a face with other declarations of the same names (C or C++, over
 * any types) expands the same rows.  The export definition (tervik.def),
 * langfunc.h's ordinals and the tables of the host tool, the benchmark and
 * the tests are made from them.
 */
#ifndef TERVIK_EXPORTS_H
#define TERVIK_EXPORTS_H

/* clang-format off */
#define TERVIK_EXPORTS(X) \
    X(MultiByteToWideChar,     1, 6) \
    X(WideCharToMultiByte,     2, 8) \
    X(GetANSICharset,          3, 0) \
    X(OemToCharBuffA,          4, 3) \
    X(OemToCharA,              5, 2) \
    X(IsCharUpperA,            6, 1) \
    X(IsCharLowerA,            7, 1) \
    X(IsCharAlphaA,            8, 1) \
    X(GetUserDefaultLangID,    9, 0) \
    X(GetSystemDefaultLangID, 10, 0) \
    X(GetLocaleInfoA,         11, 4) \
    X(CompareStringA,         12, 6) \
    X(CharUpperBuffA,         13, 2) \
    X(CharUpperA,             14, 1) \
    X(CharToOemBuffA,         15, 3) \
    X(CharToOemA,             16, 2) \
    X(CharLowerBuffA,         17, 2) \
    X(CharLowerA,             18, 1)
/* clang-format on */

#endif /* TERVIK_EXPORTS_H */
