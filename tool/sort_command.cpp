// tervik sort [FILE] [-o FILE]: the lines of a Windows-1251 text in the
// order of CompareStringA (line_order.h), in bounded memory: runs of at most
// -S SIZE bytes are sorted in memory on --parallel threads, and when the
// input is larger they are merged from temporary files.  The whole input is
// read before the output is written, so -o may name the input.
#include <cstring>
#include <string>
#include <vector>

#include "command.h"
#include "host_path.h"
#include "sort_check.h"
#include "sort_input.h"
#include "sort_runs.h"
#include "stream.h"
#include "text.h"
#include "threads.h"
#include "wine_host.h"

namespace tool {

namespace {

constexpr std::size_t kDefaultMemory = 256u << 20;
constexpr std::size_t kLeastMemory = 1u << 10;
constexpr unsigned long long kMostMemory = sizeof(void*) == 4 ? 1ull << 30 : 1ull << 40;
constexpr unsigned kMostThreads = 256;

int usage(const std::string& message) { return fail(kUsage, "sort: " + message + " (see tervik help sort)"); }
int failed(const std::string& error) { return fail(kFailure, "sort: " + error); }

// A decimal number up to `most`, then an optional unit; false when it is not one.
bool parse_number(const std::string& text, unsigned long long most, unsigned long long& value, std::string& unit)
{
    std::size_t i = 0;
    value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
        if (value > most) return false;
    }
    unit = text.substr(i);
    return i > 0;
}

// SIZE: a number of bytes with an optional K, M or G (binary units).
bool parse_size(const std::string& text, std::size_t& size)
{
    unsigned long long value = 0;
    std::string unit;
    if (!parse_number(text, kMostMemory, value, unit)) return false;
    const int shift = unit.empty() ? 0 : unit == "K" || unit == "k" ? 10
                                     : unit == "M" || unit == "m"   ? 20
                                     : unit == "G" || unit == "g"   ? 30
                                                                    : -1;
    if (shift < 0 || value > (kMostMemory >> shift) || (value << shift) < kLeastMemory) return false;
    size = static_cast<std::size_t>(value << shift);
    return true;
}

bool parse_threads(const std::string& text, unsigned& threads)
{
    unsigned long long value = 0;
    std::string unit;
    if (!parse_number(text, kMostThreads, value, unit) || !unit.empty() || value == 0) return false;
    threads = static_cast<unsigned>(value);
    return true;
}

// Where the run files go without -T.  On a Linux host, as for every program
// there, $TMPDIR or else /tmp (./tervik hands TMPDIR over as TERVIK_TMPDIR,
// see there); the Windows folder of temporary files that Wine gives is
// inside its prefix, where nobody looks for them.  On Windows, the
// directory of a named output file or else that folder.
std::string default_temporaries(const std::string& output, bool output_is_file)
{
    wchar_t path[MAX_PATH + 1] = L"";
    if (under_wine_on_linux()) {
        for (const wchar_t* name : {L"TERVIK_TMPDIR", L"TMPDIR"}) {
            const DWORD n = GetEnvironmentVariableW(name, path, MAX_PATH + 1);
            if (n > 0 && n <= MAX_PATH) return utf8(path);
        }
        return "/tmp";
    }
    if (output_is_file) {
        const std::size_t slash = output.find_last_of("\\/");
        return slash == std::string::npos ? "." : output.substr(0, slash + 1);
    }
    const DWORD n = GetTempPathW(MAX_PATH + 1, path);
    return n > 0 && n <= MAX_PATH ? utf8(path) : ".";
}

int check(const Arguments& args, const LineOrder& order)
{
    std::string error;
    Input in;
    bool disorder = false;
    if (!in.open(args.input(), error)) return failed(error);
    if (check_order(in, order, args.has("unique"), disorder, error)) return kOk;
    return failed(error);
}

// Sorts the input run by run; the last run goes straight to the output when
// it is the only one.
int sort(const Arguments& args, SortOptions& options)
{
    std::string error;
    Input in;
    Output out;
    if (!in.open(args.input(), error) || !out.open(args.value("output"), error)) return failed(error);
    options.temporaries = args.has("temporary-directory") ? args.value("temporary-directory")
                                                          : default_temporaries(args.value("output"), out.is_file());
    Progress progress("sort: reading", in.size());
    SortInput input(in, options.memory, progress);
    std::vector<RunFile> runs;
    auto close_runs = [&] { for (RunFile& r : runs) close_run_file(r); };
    if (!input.start(error)) return failed(error);
    for (;;) {
        if (!input.fill(error)) return close_runs(), failed(error);
        sort_lines(input.lines(), input.spare(), input.count(), options.order, options.threads);
        if (input.ended() && runs.empty()) {
            in.close();  // everything is read: -o may now replace the input
            if (!write_lines(input.lines(), input.count(), options, out, error) || !out.commit(error))
                return failed(error);
            return kOk;
        }
        RunFile run{};
        if (!create_run_file(options.temporaries, run, error)) return close_runs(), failed(error);
        runs.push_back(run);
        if (!write_lines(input.lines(), input.count(), options, runs.back(), error)) return close_runs(), failed(error);
        if (input.ended()) break;
        input.next_run();
    }
    input.release();
    in.close();
    progress.restart("sort: merging", in.size());
    if (!merge_runs(runs, options, out, progress, error) || !out.commit(error)) return close_runs(), failed(error);
    return kOk;
}

}  // namespace

int sort_command(const Arguments& args)
{
    DWORD flags = 0;
    if (args.has("ignore-case")) flags |= NORM_IGNORECASE;
    if (args.has("string-sort")) flags |= SORT_STRINGSORT;
    SortOptions options{LineOrder(flags, args.has("reverse")), args.has("unique"), kDefaultMemory, "",
                        processor_count()};
    if (args.has("buffer-size") && !parse_size(args.value("buffer-size"), options.memory))
        return usage("-S takes a size from 1K to " + std::string(sizeof(void*) == 4 ? "1G" : "1024G") + ", not '" +
                     args.value("buffer-size") + "'");
    if (args.has("parallel") && !parse_threads(args.value("parallel"), options.threads))
        return usage("--parallel takes a number of threads from 1 to " + std::to_string(kMostThreads) + ", not '" +
                     args.value("parallel") + "'");
    if (args.has("check")) {
        if (args.has("output")) return usage("--check writes no output; -o has no place with it");
        return check(args, options.order);
    }
    // -T is checked before anything is read, not when the first run spills.
    if (args.has("temporary-directory")) {
        const std::string& dir = args.value("temporary-directory");
        const DWORD attributes = GetFileAttributesW(system_path(dir).c_str());
        const DWORD code = attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : ERROR_SUCCESS;
        const bool missing = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
        if (code != ERROR_SUCCESS || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return failed("cannot use " + quoted(dir) + " for temporary files: " +
                          (missing                 ? "no such directory"
                           : code != ERROR_SUCCESS ? reason(code)
                                                   : "not a directory"));
    }
    return sort(args, options);
}

}  // namespace tool
