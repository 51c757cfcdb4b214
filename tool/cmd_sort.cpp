// tervik sort: the lines of a Windows-1251 text in the order of CompareStringA.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "cli.h"
#include "langfunc.h"
#include "stream.h"

namespace {

struct Options {
    DWORD flags = 0;
    bool reverse = false;
    bool unique = false;
    std::string input;
    std::string output;
};

// A line of the input: its text, without the line end, and the line end as
// read.  A last line without one gets the line end of the line before it.
enum class LineEnd : unsigned char { LF, CRLF };
struct Line {
    size_t start;
    int length;
    LineEnd end;
};

bool usage_error(std::string& error, const std::string& message)
{
    error = "sort: " + message;
    return false;
}

// False with a message for a usage error.
bool parse(const std::vector<std::string>& args, Options& o, std::string& error)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--ignore-case") o.flags |= NORM_IGNORECASE;
        else if (a == "--string-sort") o.flags |= SORT_STRINGSORT;
        else if (a == "--reverse") o.reverse = true;
        else if (a == "--unique") o.unique = true;
        else if (a == "-o" || a == "--output") {
            if (++i == args.size()) return usage_error(error, a + " needs a file name");
            o.output = args[i];
        } else if (a.size() > 1 && a[0] == '-' && a[1] != '-') {
            for (char c : a.substr(1)) {
                if (c == 'f') o.flags |= NORM_IGNORECASE;
                else if (c == 'r') o.reverse = true;
                else if (c == 'u') o.unique = true;
                else return usage_error(error, "unknown option '-" + std::string(1, c) + "'");
            }
        } else if (a.size() > 1 && a[0] == '-') {
            return usage_error(error, "unknown option '" + a + "'");
        } else if (!o.input.empty()) {
            return usage_error(error, "more than one input file");
        } else {
            o.input = a;
        }
    }
    return true;
}

// Splits `text` into lines; false when a line is too long to be compared.
bool split_lines(const std::string& text, std::vector<Line>& lines)
{
    LineEnd last_end = LineEnd::LF;
    size_t start = 0;
    while (start < text.size()) {
        size_t stop = text.find('\n', start);
        const bool ended = stop != std::string::npos;
        if (!ended) stop = text.size();
        const bool crlf = ended && stop > start && text[stop - 1] == '\r';
        const size_t length = stop - start - (crlf ? 1 : 0);
        if (length > static_cast<size_t>(INT_MAX)) return false;
        if (ended) last_end = crlf ? LineEnd::CRLF : LineEnd::LF;
        lines.push_back({start, static_cast<int>(length), last_end});
        start = stop + 1;
    }
    return true;
}

class LineOrder {
public:
    LineOrder(const std::string& text, DWORD flags) : text_(text.data()), flags_(flags) {}
    int compare(const Line& x, const Line& y) const
    {
        return CompareStringA(TERVIK_LANGID, flags_, text_ + x.start, x.length, text_ + y.start, y.length);
    }

private:
    const char* text_;
    DWORD flags_;
};

void sort_lines(std::vector<Line>& lines, const LineOrder& order, const Options& o)
{
    // Stable in both directions: lines that compare equal keep their input order.
    if (o.reverse)
        std::stable_sort(lines.begin(), lines.end(),
                         [&](const Line& x, const Line& y) { return order.compare(y, x) == CSTR_LESS_THAN; });
    else
        std::stable_sort(lines.begin(), lines.end(),
                         [&](const Line& x, const Line& y) { return order.compare(x, y) == CSTR_LESS_THAN; });
    if (o.unique) {
        auto last = std::unique(lines.begin(), lines.end(),
                                [&](const Line& x, const Line& y) { return order.compare(x, y) == CSTR_EQUAL; });
        lines.erase(last, lines.end());
    }
}

bool write_lines(cli::Output& out, const std::string& text, const std::vector<Line>& lines)
{
    std::string block;
    block.reserve(cli::kBlockSize + 4096);
    for (const Line& line : lines) {
        block.append(text, line.start, line.length);
        block += line.end == LineEnd::CRLF ? "\r\n" : "\n";
        if (block.size() >= cli::kBlockSize) {
            if (!out.write(block)) return false;
            block.clear();
        }
    }
    return out.write(block);
}

}  // namespace

int run_sort(const std::vector<std::string>& args)
{
    Options o;
    std::string error;
    if (!parse(args, o, error)) return cli::fail(cli::kUsage, error);
    cli::Input in;
    if (!in.open(o.input, error)) return cli::fail(cli::kFailure, "sort: " + error);
    std::string text;
    if (!in.read_all(text)) return cli::fail(cli::kFailure, "sort: cannot read " + in.name());
    std::vector<Line> lines;
    if (!split_lines(text, lines)) return cli::fail(cli::kFailure, "sort: a line of " + in.name() + " is too long");
    sort_lines(lines, LineOrder(text, o.flags), o);
    cli::Output out;
    if (!out.open(o.output, error)) return cli::fail(cli::kFailure, "sort: " + error);
    if (!write_lines(out, text, lines)) return cli::fail(cli::kFailure, "sort: cannot write " + out.name());
    if (!out.commit(error)) return cli::fail(cli::kFailure, "sort: " + error);
    return cli::kOk;
}
