/*
 * Checks that the lines of an input are in order without holding the whole text. check_lines reads
 * blocks into one buffer, cuts them at line ends and hands each line to a Checker, which compares
 * it with its copy of the line before. The first line out of order ends the reading.
 */
#include "sort_check.h"

#include <climits>
#include <cstring>
#include <new>

namespace tool {

namespace {

// A line's bytes for a message, in a form every terminal shows alike: the
// text is Windows-1251, which a UTF-8 terminal would show as garbage.
std::string shown(const LineText& line)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < line.length; ++i) {
        // Unsigned, so that the shift for a byte such as 0xC0 gives 12 and 0, the digits of \xC0,
        // and not a negative index.
        const unsigned char c = static_cast<unsigned char>(line.data[i]);
        if (c == '\\') text += "\\\\";
        else if (c == 0) text += "\\0";
        else if (c >= 0x20 && c < 0x7F) text += static_cast<char>(c);
        else text += std::string("\\x") + digits[c >> 4] + digits[c & 15];
    }
    return text;
}

// Holds references to the name and the order, which must outlive it, but a copy of the previous
// line, since the caller's buffer moves its bytes between blocks.
class Checker {
public:
    Checker(const std::string& name, const LineOrder& order, bool strict) : name_(name), order_(order), strict_(strict) {}

    // `line` is followed by a zero byte; false with `error` set when it is out of order.
    bool next(const LineText& line, std::string& error)
    {
        ++number_;
        if (number_ > 1) {
            const int c = order_.compare({previous_.c_str(), previous_.size()}, line);
            if (c == CSTR_GREATER_THAN || (strict_ && c == CSTR_EQUAL)) {
                error = "line " + std::to_string(number_) + " of " + name_ + " is out of order: " + shown(line);
                return false;
            }
        }
        previous_.assign(line.data, line.length);
        return true;
    }

private:
    const std::string& name_;
    const LineOrder& order_;
    bool strict_;
    std::string previous_;
    unsigned long long number_ = 0;
};

// Reads the lines of `in`, block by block, into `checker`.
bool check_lines(Input& in, Checker& checker, char line_end, std::string& data, std::size_t& start, bool& disorder,
                 std::string& error)
{
    for (;;) {
        // Drops the finished lines and moves the unfinished one to the front, so the buffer grows
        // only with a long line.
        data.erase(0, start);
        start = 0;
        const std::size_t kept = data.size();
        if (kept > static_cast<std::size_t>(INT_MAX)) {
            error = "a line of " + in.name() + " is longer than 2 GiB";
            return false;
        }
        data.resize(kept + kBlockSize);
        std::size_t got = 0;
        if (!in.read(data.data() + kept, kBlockSize, got, error)) return false;
        data.resize(kept + got);
        if (got == 0) break;
        // The kept bytes were searched before and hold no line end, so the search starts at the
        // new ones.
        for (std::size_t at = kept; at < data.size(); ++at) {
            char* newline = static_cast<char*>(std::memchr(data.data() + at, line_end, data.size() - at));
            if (!newline) break;
            at = static_cast<std::size_t>(newline - data.data());
            // In "ab\r\n" the line end is at 3 and the line stops at 2. A '\r' that ended the
            // previous block is still found, as it was kept; `at > start` stops an empty line from
            // looking at a byte before its own.
            const std::size_t stop = line_end == '\n' && at > start && data[at - 1] == '\r' ? at - 1 : at;
            data[stop] = '\0';
            // The assignment sets the flag and its negation returns false, which tells disorder
            // from a read error.
            if (!checker.next({data.data() + start, stop - start}, error)) return !(disorder = true);
            start = at + 1;
        }
    }
    // A last line without a line end is checked too, and keeps a trailing '\r'. Text that ends
    // with a line end leaves nothing here.
    if (start < data.size() && !checker.next({data.c_str() + start, data.size() - start}, error)) return !(disorder = true);
    return true;
}

}  // namespace

bool check_order(Input& in, const LineOrder& order, bool strict, char line_end, bool& disorder, std::string& error)
{
    Checker checker(in.name(), order, strict);
    // Declared outside the try block so that the handler can still tell how long the unfinished
    // line was.
    std::string data;
    std::size_t start = 0;  // where the line being read begins
    disorder = false;
    try {
        return check_lines(in, checker, line_end, data, start, disorder, error);
    } catch (const std::bad_alloc&) {
        error = "not enough memory for a line of more than " + std::to_string(data.size() - start) + " bytes";
        return false;
    }
}

}  // namespace tool
