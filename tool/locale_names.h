#ifndef TERVIK_TOOL_LOCALE_NAMES_H
#define TERVIK_TOOL_LOCALE_NAMES_H

#include <cstdint>
#include <vector>

namespace tool {

struct LocaleName {
    std::uint32_t type;
    const char* name;
};

// Every LCTYPE that the module answers, in table order.
const std::vector<LocaleName>& locale_names();

}  // namespace tool

#endif
