// tervik sort [FILE] [-o FILE]: the lines of a Windows-1251 text in the
// order of CompareStringA, in bounded memory: runs of at most -S SIZE bytes
// are sorted in memory, and when the input is larger they are merged from
// temporary files.  The whole input is read before the output is written,
// so -o may name the input.
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "cli.h"
#include "sort_runs.h"
#include "stream.h"
#include "text.h"

namespace {

constexpr std::size_t kDefaultMemory = 256u << 20;
constexpr std::size_t kLeastMemory = 1u << 10;
constexpr unsigned long long kMostMemory = sizeof(void*) == 4 ? 1ull << 30 : 1ull << 40;

int usage(const std::string& message) { return cli::fail(cli::kUsage, "sort: " + message + " (see tervik help sort)"); }

// SIZE: a number of bytes with an optional K, M or G (binary units).
bool parse_size(const std::string& text, std::size_t& size)
{
    unsigned long long value = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
        if (value > kMostMemory) return false;
    }
    if (i == 0) return false;
    const std::string unit = text.substr(i);
    const int shift = unit.empty() ? 0 : unit == "K" || unit == "k" ? 10
                                     : unit == "M" || unit == "m"   ? 20
                                     : unit == "G" || unit == "g"   ? 30
                                                                    : -1;
    if (shift < 0 || value > (kMostMemory >> shift) || (value << shift) < kLeastMemory) return false;
    size = static_cast<std::size_t>(value << shift);
    return true;
}

// The directory of a named output file, or the system's temporary directory.
std::string default_temporaries(const std::string& output, bool output_is_file)
{
    if (output_is_file) {
        const std::size_t slash = output.find_last_of("\\/");
        return slash == std::string::npos ? "." : output.substr(0, slash + 1);
    }
    wchar_t path[MAX_PATH + 1] = L"";
    const DWORD n = GetTempPathW(MAX_PATH + 1, path);
    return n > 0 && n <= MAX_PATH ? cli::utf8(path) : ".";
}

// Reads the input run by run, spilling each full run to a temporary file;
// the last run stays in `run`.
class Reader {
public:
    Reader(cli::Input& in, const tool::SortOptions& options) : in_(in), options_(options) {}

    bool read(tool::Run& run, std::vector<tool::RunFile>& spilled, cli::Progress& progress, std::string& error)
    {
        std::vector<char> block(cli::kBlockSize);
        std::size_t start = 0;  // where the line being read begins in run.text
        for (;;) {
            std::size_t got = 0;
            if (!in_.read(block.data(), block.size(), got, error)) return false;
            if (got == 0) break;
            progress.advance(static_cast<long long>(got));
            const std::size_t scanned = run.text.size();
            run.text.append(block.data(), got);
            if (!split(run, start, scanned, error)) return false;
            if (run.footprint() >= options_.memory && !spill(run, start, spilled, error)) return false;
        }
        if (start < run.text.size()) return add(run, start, run.text.size(), last_end_, error);
        return true;
    }

private:
    // Adds the lines that end in run.text from `from` on.
    bool split(tool::Run& run, std::size_t& start, std::size_t from, std::string& error)
    {
        const char* text = run.text.data();
        for (std::size_t at = from; at < run.text.size(); ++at) {
            const char* newline = static_cast<const char*>(std::memchr(text + at, '\n', run.text.size() - at));
            if (!newline) break;
            at = static_cast<std::size_t>(newline - text);
            const bool crlf = at > start && text[at - 1] == '\r';
            last_end_ = crlf ? tool::LineEnd::CRLF : tool::LineEnd::LF;
            if (!add(run, start, at - (crlf ? 1 : 0), last_end_, error)) return false;
            start = at + 1;
        }
        return true;
    }

    bool add(tool::Run& run, std::size_t start, std::size_t stop, tool::LineEnd end, std::string& error)
    {
        const std::size_t length = stop - start;
        if (length > static_cast<std::size_t>(INT_MAX)) {
            error = "a line of " + in_.name() + " is longer than 2 GiB";
            return false;
        }
        run.lines.push_back({start, static_cast<std::uint32_t>(length), end,
                             std::memchr(run.text.data() + start, 0, length) != nullptr});
        return true;
    }

    // Sorts and writes the complete lines of `run` to a new run file, and
    // keeps only the line being read.
    bool spill(tool::Run& run, std::size_t& start, std::vector<tool::RunFile>& spilled, std::string& error)
    {
        if (run.lines.empty()) return true;  // one line longer than the limit: it has to be held whole
        tool::RunFile file{};
        if (!tool::create_run_file(options_.temporaries, file, error)) return false;
        spilled.push_back(file);
        run.sort(options_);
        if (!run.write(file.file, error)) return false;
        run.text.erase(0, start);
        run.lines.clear();
        start = 0;
        return true;
    }

    cli::Input& in_;
    const tool::SortOptions& options_;
    tool::LineEnd last_end_ = tool::LineEnd::LF;  // the line end a last line without one gets
};

}  // namespace

int run_sort(const cli::Arguments& args)
{
    DWORD flags = 0;
    if (args.has("ignore-case")) flags |= NORM_IGNORECASE;
    if (args.has("string-sort")) flags |= SORT_STRINGSORT;
    tool::SortOptions options{tool::LineOrder(flags, args.has("reverse")), args.has("unique"), kDefaultMemory, ""};
    if (args.has("buffer-size") && !parse_size(args.value("buffer-size"), options.memory))
        return usage("-S takes a size from 1K to " + std::string(sizeof(void*) == 4 ? "1G" : "1024G") + ", not '" +
                     args.value("buffer-size") + "'");

    auto failed = [](const std::string& error) { return cli::fail(cli::kFailure, "sort: " + error); };
    std::string error;
    cli::Input in;
    cli::Output out;
    if (!in.open(args.input(), error) || !out.open(args.value("output"), error)) return failed(error);
    options.temporaries = args.has("temporary-directory") ? args.value("temporary-directory")
                                                          : default_temporaries(args.value("output"), out.is_file());
    cli::Progress progress("sort: reading", in.size());
    tool::Run run;
    std::vector<tool::RunFile> spilled;
    Reader reader(in, options);
    if (!reader.read(run, spilled, progress, error)) return failed(error);
    in.close();  // everything is read: -o may now replace the input
    if (spilled.empty()) {
        run.sort(options);
        if (!run.write(out, error) || !out.commit(error)) return failed(error);
        return cli::kOk;
    }
    // The last run joins the others on disk, and the runs are merged.
    tool::RunFile last{};
    if (!tool::create_run_file(options.temporaries, last, error)) return failed(error);
    spilled.push_back(last);
    run.sort(options);
    if (!run.write(last.file, error)) return failed(error);
    run = tool::Run();
    progress.restart("sort: merging", in.size());
    if (!tool::merge_runs(spilled, options, out, progress, error) || !out.commit(error)) return failed(error);
    return cli::kOk;
}
