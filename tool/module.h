// tervik.dll as the tool finds and loads it at run time: the tool imports
// nothing from it, so that help, usage errors and `check` work without it.
#ifndef TERVIK_TOOL_MODULE_H
#define TERVIK_TOOL_MODULE_H

#include <cstdint>
#include <string>

#include "langfunc.h"

namespace tool {

// The eighteen exports (TERVIK_EXPORTS of tervik_exports.h), resolved by name
// from the loaded DLL.
struct Exports {
#define TOOL_EXPORT_MEMBER(name, ordinal, parameters) decltype(&::name) name;
    TERVIK_EXPORTS(TOOL_EXPORT_MEMBER)
#undef TOOL_EXPORT_MEMBER
};

// The machine this tervik.exe is built for (pe::kMachineI386 or kMachineAmd64).
std::uint16_t own_machine();

// The directory of tervik.exe, with its trailing separator.
std::string tool_directory();

// The tervik.dll for programs of `machine`: beside tervik.exe for its own
// machine; for the other, in the folder of that machine's name beside the
// tool's folder, ..\x64\ from x86\ and ..\x86\ from x64\ (the layout of
// dist/ and the release zip, which the build tree follows with links).
std::string dll_for(std::uint16_t machine);

// Loads the DLL beside tervik.exe once and resolves its exports; false with
// `error` set when it is missing, cannot be loaded or lacks an export.
bool load_module(std::string& error);

// The exports of the loaded DLL; only after load_module() succeeded.
const Exports& dll();

// The loaded DLL's handle (null before load_module()).
HMODULE loaded_module();

}  // namespace tool

#endif
