#include "line_order.h"

#include <cstring>

#include "../src/collate/sort_key_prefix.h"
#include "module.h"

namespace tool {

int LineOrder::forward(const LineText& x, const LineText& y) const
{
    const int first = dll().CompareStringA(TERVIK_LANGID, flags_, x.data, -1, y.data, -1);
    return first == CSTR_EQUAL ? rest(x, y) : first;
}

std::uint64_t LineOrder::abbreviated(const char* line) const
{
    return langfunc::SortKeyPrefix(flags_, reinterpret_cast<const std::uint8_t*>(line));
}

// The first pieces compared equal: the pieces after them decide.
int LineOrder::rest(const LineText& x, const LineText& y) const
{
    const char *px = x.data, *ex = x.data + x.length;
    const char *py = y.data, *ey = y.data + y.length;
    for (;;) {
        px += std::strlen(px);
        py += std::strlen(py);
        if (px == ex || py == ey) return px == ex && py == ey ? CSTR_EQUAL : px == ex ? CSTR_LESS_THAN
                                                                                      : CSTR_GREATER_THAN;
        const int c = dll().CompareStringA(TERVIK_LANGID, flags_, ++px, -1, ++py, -1);
        if (c != CSTR_EQUAL) return c;
    }
}

}  // namespace tool
