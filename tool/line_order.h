// The order of tervik sort: CompareStringA of Lithuanian (0x0427) with the
// chosen flags, on whole lines held as zero-terminated strings and compared
// with the count -1 for both.  With counts, word sort is not transitive (with
// the counts 1, 2 and 3: a < aa, aa < -aA and -aA < a), so no sort of counted
// lines is right; zero-terminated, the order is a total preorder and a stable
// sort gives one output for every arrangement of the same lines.  A line
// with zero bytes is compared as the sequence of its zero-separated pieces,
// each piece a zero-terminated string: the bytes after a zero count, and of
// two lines equal up to where one ends, the shorter comes first.
#ifndef TERVIK_TOOL_LINE_ORDER_H
#define TERVIK_TOOL_LINE_ORDER_H

#include <windows.h>

#include <cstddef>

namespace tool {

// `length` bytes at `data`, followed by a zero byte.
struct LineText {
    const char* data;
    std::size_t length;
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
    int rest(const LineText& x, const LineText& y) const;

    DWORD flags_;
    bool reverse_;
};

}  // namespace tool

#endif
