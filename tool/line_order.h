// The order of tervik sort: CompareStringA of Lithuanian (0x0427) with the
// chosen flags, on whole lines.  CompareStringA ends a string at its first
// zero byte even when given a length, so a line with zero bytes is compared
// as the sequence of its zero-separated pieces, piece by piece: the bytes
// after a zero count, and lines without one compare exactly as
// CompareStringA compares them.
#ifndef TERVIK_TOOL_LINE_ORDER_H
#define TERVIK_TOOL_LINE_ORDER_H

#include <windows.h>

#include <cstddef>

namespace tool {

struct LineText {
    const char* data;
    std::size_t length;
    bool has_zero;  // whether a zero byte is among the `length` bytes
};

class LineOrder {
public:
    LineOrder(DWORD flags, bool reverse) : flags_(flags), reverse_(reverse) {}

    // CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN of the two lines as sorted
    // (reversed for --reverse).
    int compare(const LineText& x, const LineText& y) const { return reverse_ ? forward(y, x) : forward(x, y); }
    bool less(const LineText& x, const LineText& y) const { return compare(x, y) == CSTR_LESS_THAN; }
    bool equal(const LineText& x, const LineText& y) const { return forward(x, y) == CSTR_EQUAL; }

private:
    int forward(const LineText& x, const LineText& y) const;
    int pieces(const LineText& x, const LineText& y) const;

    DWORD flags_;
    bool reverse_;
};

}  // namespace tool

#endif
