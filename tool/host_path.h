// The name that the system's file functions are given for a path that the
// user typed.  Under Wine on Linux a path such as `nul.txt`, `sub/con`,
// `aux.c` or `com1.txt` is a Linux file's name, yet Wine, as Windows does,
// would take it for a device (the null device, the console, a serial
// port): every such name goes to the system in the form that takes each
// name as it is, `\\?\` and the absolute path.  That form also keeps the
// trailing dots and spaces of a name, and passes the 260 characters of an
// ordinary path.  A path in Windows form (`C:\x`, `\\server\share`, one
// that begins with a backslash) and every path on Windows itself go as
// typed: there NUL is the null device.
#ifndef TERVIK_TOOL_HOST_PATH_H
#define TERVIK_TOOL_HOST_PATH_H

#include <string>

namespace tool {

// `path` (UTF-8) in the UTF-16 form for CreateFileW and the other file
// functions.
std::wstring system_path(const std::string& path);

}  // namespace tool

#endif
