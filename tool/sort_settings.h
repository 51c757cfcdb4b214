// What tervik sort is asked to do, read from its options: the order (keys,
// separator, flags), the line end, the memory and threads, and whether it
// sorts, merges or checks.
#ifndef TERVIK_TOOL_SORT_SETTINGS_H
#define TERVIK_TOOL_SORT_SETTINGS_H

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "line_order.h"
#include "options.h"
#include "sort_keys.h"

namespace tool {

enum class Check { none,
                   diagnose,
                   quiet };

struct SortSettings {
    std::vector<KeyField> keys;
    int separator = kBlankFields;
    DWORD flags = 0;  // NORM_IGNORECASE, SORT_STRINGSORT of whole lines
    bool reverse = false;
    bool unique = false;
    bool stable = false;
    char line_end = '\n';
    std::size_t memory = 0;
    unsigned threads = 0;
    Check check = Check::none;
    bool merge = false;

    LineOrder order() const;
};

// Reads the options of sort; false with `error` set to a usage error.
bool read_sort_settings(const Arguments& args, SortSettings& settings, std::string& error);

}  // namespace tool

#endif
