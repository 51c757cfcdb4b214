// The functions under measurement, resolved at run time: each export of
// tervik.dll beside the system function of the same name from user32.dll or
// kernel32.dll, both through GetProcAddress, so that the two sides are called
// the same way.
#ifndef TERVIK_BENCH_API_H
#define TERVIK_BENCH_API_H

#include <windows.h>

#include "langfunc.h"

namespace bench {

using CaseStringFn = LPSTR(WINAPI*)(LPSTR);
using CaseBuffFn = DWORD(WINAPI*)(LPSTR, DWORD);
using ClassFn = BOOL(WINAPI*)(CHAR);
using OemStringFn = BOOL(WINAPI*)(LPCSTR, LPSTR);
using OemBuffFn = BOOL(WINAPI*)(LPCSTR, LPSTR, DWORD);
using CompareFn = int(WINAPI*)(LCID, DWORD, LPCSTR, int, LPCSTR, int);
using LocaleInfoFn = int(WINAPI*)(LCID, LCTYPE, LPSTR, int);
using ToWideFn = int(WINAPI*)(UINT, DWORD, LPCSTR, int, LPWSTR, int);
using ToBytesFn = int(WINAPI*)(UINT, DWORD, LPCWSTR, int, LPSTR, int, LPCSTR, LPBOOL);

// One set of the exports (TERVIK_EXPORTS of tervik_exports.h), tervik.dll's or the
// system's; the system has no GetANSICharset, whose slot stays null there.
struct Functions {
#define BENCH_EXPORT(name, ordinal, parameters) decltype(&::name) name;
    TERVIK_EXPORTS(BENCH_EXPORT)
#undef BENCH_EXPORT
};

struct Api {
    Functions tervik;
    Functions system;
};

// Loads tervik.dll (from the program's directory) and the two system modules.
// Returns false, with a message on standard error, when a module or one of
// the functions is missing.
bool resolve(Api& api);

}  // namespace bench

#endif
