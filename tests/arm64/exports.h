// The eighteen exports of tervik.dll as function pointers, taken from a
// module loaded at run time: the tests load the DLL by its path, so that
// one program runs against either build of it.  A member for each row of
// the list of exports, of the type of langfunc.h's declaration (ARM64 and
// x64 have one calling convention each, so WINAPI changes nothing).
#ifndef TERVIK_ARM64_EXPORTS_H
#define TERVIK_ARM64_EXPORTS_H

#include "runtime.h"

#include "langfunc.h"

typedef struct {
#define TERVIK_ARM64_EXPORT_MEMBER(name, ordinal, parameters) __typeof__(&name) name;
    TERVIK_EXPORTS(TERVIK_ARM64_EXPORT_MEMBER)
#undef TERVIK_ARM64_EXPORT_MEMBER
} Exports;

// Every export of `module`; the program ends with status 2 if one is missing.
Exports exports_of(HMODULE module);

#endif
