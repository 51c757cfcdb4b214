/*
 * Turns a loaded module into a table of callable functions, one per export.
 */
#include "exports.h"

Exports exports_of(HMODULE module)
{
    /* Left uninitialised because the list of exports fills each member: the same list declares the
       members in exports.h. */
    Exports e;
#define TERVIK_ARM64_RESOLVE(name, ordinal, parameters) *(void**)&e.name = export_of(module, #name);
    TERVIK_EXPORTS(TERVIK_ARM64_RESOLVE)
#undef TERVIK_ARM64_RESOLVE
    return e;
}
