// tervik.dll and host programs as files: their bytes, their PE headers and
// what a version resource says.  Shared by `check`, `info` and `install`.
#ifndef TERVIK_TOOL_MODULE_FILES_H
#define TERVIK_TOOL_MODULE_FILES_H

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

namespace tool {

// The full path of a loaded module.
std::string module_path(HMODULE module);

// Reads at most `limit` bytes of the file; false with `error` set to the
// system's reason.
bool read_file(const std::string& path, std::size_t limit, std::vector<unsigned char>& bytes, std::string& error);

// "1.2.3" from the fixed file version of the resource, "" without one.
std::string file_version(const std::string& path);

// A string of the resource's StringFileInfo (US English, Unicode), "" without one.
std::string version_string(const std::string& path, const char* key);

// True when both files can be read and hold the same bytes.
bool same_contents(const std::string& a, const std::string& b);

}  // namespace tool

#endif
