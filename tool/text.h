// Text as the tool handles it: arguments and file names in UTF-8 inside the
// tool, UTF-16 at the system's file functions, and one way to show a name.
#ifndef TERVIK_TOOL_TEXT_H
#define TERVIK_TOOL_TEXT_H

#include <string>

namespace tool {

// UTF-16 to UTF-8 and back, through the system's own conversions (never the
// module's, which know only Windows-1257).
std::string utf8(const std::wstring& text);
std::wstring utf16(const std::string& text);

// A file name as every message shows it: in single quotes.
std::string quoted(const std::string& name);

// Why a call failed, from the system's error code: "access denied".
std::string reason(unsigned long error);
std::string last_reason();  // for GetLastError()

}  // namespace tool

#endif
