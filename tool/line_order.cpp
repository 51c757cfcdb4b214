#include "line_order.h"

#include <cstring>
#include <string>

#include "../src/collate/sort_key_prefix.h"
#include "module.h"

namespace tool {

int LineOrder::forward(const LineText& x, const LineText& y, DWORD flags)
{
    const int first = dll().CompareStringA(TERVIK_LANGID, flags, x.data, -1, y.data, -1);
    return first == CSTR_EQUAL ? rest(x, y, flags) : first;
}

// The first pieces compared equal: the pieces after them decide.
int LineOrder::rest(const LineText& x, const LineText& y, DWORD flags)
{
    const char *px = x.data, *ex = x.data + x.length;
    const char *py = y.data, *ey = y.data + y.length;
    for (;;) {
        px += std::strlen(px);
        py += std::strlen(py);
        if (px == ex || py == ey) return px == ex && py == ey ? CSTR_EQUAL : px == ex ? CSTR_LESS_THAN
                                                                                      : CSTR_GREATER_THAN;
        const int c = dll().CompareStringA(TERVIK_LANGID, flags, ++px, -1, ++py, -1);
        if (c != CSTR_EQUAL) return c;
    }
}

namespace {

int reversed(int c) { return CSTR_EQUAL + CSTR_EQUAL - c; }

// A key as a zero-terminated string: in place when it runs to the line's
// end (the line's own zero ends it), else a copy, on the stack when short.
class KeyText {
public:
    KeyText(const LineText& line, std::size_t begin, std::size_t end)
    {
        const std::size_t n = end - begin;
        if (end == line.length) {
            text_ = {line.data + begin, n};
        } else if (n < sizeof small_) {
            std::memcpy(small_, line.data + begin, n);
            small_[n] = '\0';
            text_ = {small_, n};
        } else {
            large_.assign(line.data + begin, n);  // std::string keeps a zero after its bytes
            text_ = {large_.c_str(), n};
        }
    }
    KeyText(const KeyText&) = delete;
    KeyText& operator=(const KeyText&) = delete;
    const LineText& text() const { return text_; }

private:
    LineText text_;
    char small_[256];
    std::string large_;
};

}  // namespace

std::uint64_t LineOrder::abbreviated(const LineText& line) const
{
    if (keys_.empty()) return langfunc::sort_key_prefix(flags_, reinterpret_cast<const std::uint8_t*>(line.data));
    std::size_t begin = 0, end = 0;
    key_bounds(keys_.front(), separator_, line.data, line.length, begin, end);
    const KeyText key(line, begin, end);
    return langfunc::sort_key_prefix(key_flags(keys_.front()), reinterpret_cast<const std::uint8_t*>(key.text().data));
}

int LineOrder::by_key(const KeyField& key, const LineText& x, const LineText& y) const
{
    std::size_t bx = 0, ex = 0, by = 0, ey = 0;
    key_bounds(key, separator_, x.data, x.length, bx, ex);
    key_bounds(key, separator_, y.data, y.length, by, ey);
    // Keys of the same bytes are equal whatever the flags: no call.
    if (ex - bx == ey - by && std::memcmp(x.data + bx, y.data + by, ex - bx) == 0) return CSTR_EQUAL;
    int c = 0;
    if (ex == x.length && ey == y.length) {  // both end where their lines do: no copy
        c = forward({x.data + bx, ex - bx}, {y.data + by, ey - by}, key_flags(key));
    } else {
        const KeyText kx(x, bx, ex), ky(y, by, ey);
        c = forward(kx.text(), ky.text(), key_flags(key));
    }
    return key.reverse ? reversed(c) : c;
}

int LineOrder::by_keys(const LineText& x, const LineText& y) const
{
    for (const KeyField& key : keys_) {
        const int c = by_key(key, x, y);
        if (c != CSTR_EQUAL) return c;
    }
    if (keys_only_) return CSTR_EQUAL;
    return reverse_ ? forward(y, x, flags_) : forward(x, y, flags_);
}

}  // namespace tool
