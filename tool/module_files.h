// tervik.dll as a file: where the tool finds it, and what its version
// resource says.  Shared by `check` and `install`.
#ifndef TERVIK_TOOL_MODULE_FILES_H
#define TERVIK_TOOL_MODULE_FILES_H

#include <windows.h>

#include <string>

namespace tool {

// The full path of a loaded module.
std::string module_path(HMODULE module);

// The full path of tervik.dll in the directory of tervik.exe.
std::string dll_beside_tool();

// "1.2.3" from the fixed file version of the resource, "" without one.
std::string file_version(const std::string& path);

// A string of the resource's StringFileInfo (US English, Unicode), "" without one.
std::string version_string(const std::string& path, const char* key);

// True when both files can be read and hold the same bytes.
bool same_contents(const std::string& a, const std::string& b);

}  // namespace tool

#endif
