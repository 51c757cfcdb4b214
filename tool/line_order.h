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
#include <cstdint>
#include <cstring>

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

    // The first 8 bytes of the sort key of the line's first piece, as one
    // integer: of two lines with different abbreviated keys, the one with
    // the smaller sorts first (last with --reverse); equal ones say nothing.
    // The key is the native library's, made by the same code as its
    // tervik_sort_key, whose order is this order of zero-terminated pieces.
    std::uint64_t abbreviated(const char* line) const;
    // less() of two lines with their abbreviated keys, which decide most
    // pairs alone; lines of the same bytes are equal without a call.
    bool less(const LineText& x, std::uint64_t x_key, const LineText& y, std::uint64_t y_key) const
    {
        if (x_key != y_key) return reverse_ ? y_key < x_key : x_key < y_key;
        if (x.length == y.length && std::memcmp(x.data, y.data, x.length) == 0) return false;
        return less(x, y);
    }

private:
    int forward(const LineText& x, const LineText& y) const;
    int rest(const LineText& x, const LineText& y) const;

    DWORD flags_;
    bool reverse_;
};

}  // namespace tool

#endif
