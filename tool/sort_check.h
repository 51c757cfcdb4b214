// tervik sort --check: whether a text is already in the order tervik sort
// gives it, read a block at a time.
#ifndef TERVIK_TOOL_SORT_CHECK_H
#define TERVIK_TOOL_SORT_CHECK_H

#include <string>

#include "line_order.h"
#include "stream.h"

namespace tool {

// True when every line of `in` (ending at `line_end`) is not less than the
// line before it (greater than it with `strict`, for --unique); false with
// `error` naming the first line out of order or the read error, and
// `disorder` telling which.  The line is shown with its printable ASCII as
// it is, a backslash as \\, a zero byte as \0 and every other byte as \xNN.
bool check_order(Input& in, const LineOrder& order, bool strict, char line_end, bool& disorder, std::string& error);

}  // namespace tool

#endif
