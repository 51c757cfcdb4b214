// The order of tervik sort: CompareStringA of Lithuanian (0x0427) with the
// chosen flags, on whole lines held as zero-terminated strings and compared
// with the count -1 for both.  With counts, word sort is not transitive (with
// the counts 1, 2 and 3: a < aa, aa < -aA and -aA < a), so no sort of counted
// lines is right; zero-terminated, the order is a total preorder and a stable
// sort gives one output for every arrangement of the same lines.  A line
// with zero bytes is compared as the sequence of its zero-separated pieces,
// each piece a zero-terminated string: the bytes after a zero count, and of
// two lines equal up to where one ends, the shorter comes first.
//
// With keys (-k), each key is compared so in turn, as a zero-terminated
// string of its own, with its own case folding and direction; lines whose
// keys are all equal are then compared whole, case counting, reversed by
// the global -r, unless -s or -u asks for the keys alone.
#ifndef TERVIK_TOOL_LINE_ORDER_H
#define TERVIK_TOOL_LINE_ORDER_H

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "sort_keys.h"

namespace tool {

// `length` bytes at `data`, followed by a zero byte.
struct LineText {
    const char* data;
    std::size_t length;
};

class LineOrder {
public:
    // Whole lines.
    LineOrder(DWORD flags, bool reverse) : flags_(flags), reverse_(reverse), descending_(reverse) {}
    // By `keys`, fields split at `separator` (kBlankFields: at blanks), each
    // with `flags` and its own case folding; then whole lines by `flags`
    // unless `keys_only`.
    LineOrder(std::vector<KeyField> keys, int separator, DWORD flags, bool reverse, bool keys_only)
        : flags_(flags), reverse_(reverse), keys_(std::move(keys)), separator_(separator), keys_only_(keys_only),
          descending_(keys_.empty() ? reverse : keys_.front().reverse) {}

    // CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN of the two lines as sorted
    // (reversed for --reverse).
    int compare(const LineText& x, const LineText& y) const
    {
        if (keys_.empty()) return reverse_ ? forward(y, x, flags_) : forward(x, y, flags_);
        return by_keys(x, y);
    }
    bool less(const LineText& x, const LineText& y) const { return compare(x, y) == CSTR_LESS_THAN; }
    bool equal(const LineText& x, const LineText& y) const { return compare(x, y) == CSTR_EQUAL; }
    // Whether a smaller abbreviated key sorts last (--reverse, or the first
    // key's r).
    bool keys_descend() const { return descending_; }

    // The first 8 bytes of the sort key of the line's first piece (with -k,
    // of its first key's), as one integer: of two lines with different
    // abbreviated keys, the one with the smaller sorts first (last with
    // --reverse, or the first key's r); equal ones say nothing.  The key is
    // the native library's, made by the same code as its tervik_sort_key,
    // whose order is this order of zero-terminated pieces.
    std::uint64_t abbreviated(const LineText& line) const;
    // less() of two lines with their abbreviated keys, which decide most
    // pairs alone; lines of the same bytes are equal without a call.
    bool less(const LineText& x, std::uint64_t x_key, const LineText& y, std::uint64_t y_key) const
    {
        if (x_key != y_key) return descending_ ? y_key < x_key : x_key < y_key;
        if (x.length == y.length && std::memcmp(x.data, y.data, x.length) == 0) return false;
        return less(x, y);
    }

private:
    static int forward(const LineText& x, const LineText& y, DWORD flags);
    static int rest(const LineText& x, const LineText& y, DWORD flags);
    int by_keys(const LineText& x, const LineText& y) const;
    int by_key(const KeyField& key, const LineText& x, const LineText& y) const;
    DWORD key_flags(const KeyField& key) const { return key.fold ? flags_ | NORM_IGNORECASE : flags_ & ~NORM_IGNORECASE; }

    DWORD flags_;
    bool reverse_;
    std::vector<KeyField> keys_;
    int separator_ = kBlankFields;
    bool keys_only_ = false;
    bool descending_;  // the direction of the abbreviated keys: of the first key, or of the lines
};

}  // namespace tool

#endif
