// The eighteen exports of tervik.dll with their fixed ordinals, each with one
// answer known in advance, for `tervik check`.
#ifndef TERVIK_TOOL_CHECK_EXPORTS_H
#define TERVIK_TOOL_CHECK_EXPORTS_H

#include <windows.h>

#include <vector>

namespace tool {

constexpr unsigned kExportCount = 18;

struct ExportCheck {
    WORD ordinal;
    const char* name;
    const char* answer;           // the call and its expected result, as shown
    bool (*holds)(FARPROC proc);  // calls the export and compares
};

// In ordinal order.
const std::vector<ExportCheck>& export_checks();

}  // namespace tool

#endif
