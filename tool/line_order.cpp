#include "line_order.h"

#include <cstring>

#include "module.h"

namespace tool {

int LineOrder::forward(const LineText& x, const LineText& y) const
{
    if (x.has_zero || y.has_zero) return pieces(x, y);
    return dll().CompareStringA(TERVIK_LANGID, flags_, x.data, static_cast<int>(x.length), y.data,
                                static_cast<int>(y.length));
}

int LineOrder::pieces(const LineText& x, const LineText& y) const
{
    const char *px = x.data, *ex = x.data + x.length;
    const char *py = y.data, *ey = y.data + y.length;
    for (;;) {
        const char* zx = static_cast<const char*>(std::memchr(px, 0, static_cast<std::size_t>(ex - px)));
        const char* zy = static_cast<const char*>(std::memchr(py, 0, static_cast<std::size_t>(ey - py)));
        const char* stop_x = zx ? zx : ex;
        const char* stop_y = zy ? zy : ey;
        const int c = dll().CompareStringA(TERVIK_LANGID, flags_, px, static_cast<int>(stop_x - px), py,
                                           static_cast<int>(stop_y - py));
        if (c != CSTR_EQUAL) return c;
        // Equal pieces: the line that ends here is the smaller.
        if (!zx || !zy) return !zx && !zy ? CSTR_EQUAL : (!zx ? CSTR_LESS_THAN : CSTR_GREATER_THAN);
        px = zx + 1;
        py = zy + 1;
    }
}

}  // namespace tool
