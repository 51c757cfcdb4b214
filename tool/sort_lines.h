// The in-memory sort of tervik sort: a stable merge sort of line records,
// spread over threads.  Each thread sorts a block of its own; then pairs of
// neighbouring blocks are merged, round by round, each merge shared out among
// all the threads by the place in its output where each thread's part
// begins.  Nothing is allocated: the caller gives the merge buffer.
#ifndef TERVIK_TOOL_SORT_LINES_H
#define TERVIK_TOOL_SORT_LINES_H

#include <cstddef>
#include <cstdint>

#include "line_order.h"

namespace tool {

// A line as the sort holds it: its text, followed in memory by the zero byte
// that took the place of its line end, and the first bytes of its sort key
// (LineOrder::abbreviated), which sort_lines fills in.
struct Line {
    const char* text;
    std::uint32_t length : 31;  // the bytes before the line end
    std::uint32_t crlf : 1;     // whether the line end is CR LF
    std::uint64_t key;
    LineText view() const { return {text, length}; }
};

// Sorts lines[0..count) stably by `order` on up to `threads` threads, with
// spare[0..count) as the merge buffer; the sorted lines end in `lines`.
// Lines are compared by their abbreviated keys, and by `order` only where
// those are equal.
void sort_lines(Line* lines, Line* spare, std::size_t count, const LineOrder& order, unsigned threads);

}  // namespace tool

#endif
