// tervik sort [FILE...] [-o FILE]: the lines of Windows-1251 texts in the
// order of CompareStringA (line_order.h), in bounded memory: runs of at most
// -S SIZE bytes are sorted in memory on --parallel threads, and when the
// input is larger they are merged from temporary files.  The whole input is
// read before the output is written, so -o may name an input.  --merge
// merges inputs that are sorted already; --check tells whether one is.
#include <cstring>
#include <string>
#include <vector>

#include "command.h"
#include "host_path.h"
#include "sort_check.h"
#include "sort_input.h"
#include "sort_runs.h"
#include "sort_settings.h"
#include "stream.h"
#include "text.h"
#include "wine_host.h"

namespace tool {

namespace {

int usage(const std::string& message) { return fail(kUsage, "sort: " + message + " (see tervik help sort)"); }
int failed(const std::string& error) { return fail(kFailure, "sort: " + error); }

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

int check(const Arguments& args, const SortSettings& settings)
{
    std::string error;
    Input in;
    bool disorder = false;
    if (!in.open(args.input(), error)) return failed(error);
    if (check_order(in, settings.order(), settings.unique, settings.line_end, disorder, error)) return kOk;
    if (disorder && settings.check == Check::quiet) return kFailure;
    return failed(error);
}

bool open_inputs(const std::vector<std::string>& paths, std::vector<Input>& inputs, long long& total, std::string& error)
{
    total = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!inputs[i].open(paths[i], error)) return false;
        total = inputs[i].size() < 0 || total < 0 ? -1 : total + inputs[i].size();
    }
    return true;
}

void close_inputs(std::vector<Input>& inputs)
{
    for (Input& in : inputs) in.close();
}

// The inputs and the output of a sort or a merge, all opened before anything
// is read.
struct Streams {
    explicit Streams(std::size_t count) : inputs(count) {}
    std::vector<Input> inputs;
    Output out;
    long long total = 0;  // the inputs' bytes, or -1 when one is a pipe
};

bool open_streams(const Arguments& args, SortOptions& options, Streams& s, std::string& error)
{
    if (!open_inputs(args.inputs(), s.inputs, s.total, error) || !s.out.open(args.value("output"), error)) return false;
    if (options.temporaries.empty()) options.temporaries = default_temporaries(args.value("output"), s.out.is_file());
    return true;
}

// Merges inputs that are each sorted already, as runs read in place.
int merge(const Arguments& args, SortOptions& options)
{
    std::string error;
    Streams streams(args.inputs().size());
    if (!open_streams(args, options, streams, error)) return failed(error);
    std::vector<Input>& inputs = streams.inputs;
    Output& out = streams.out;
    std::vector<RunFile> runs;
    for (std::size_t i = 0; i < inputs.size(); ++i) runs.push_back({inputs[i].handle(), inputs[i].name(), true});
    Progress progress("sort: merging", streams.total);
    const bool merged = merge_runs(runs, options, out, progress, error);
    close_inputs(inputs);  // everything is read: -o may now replace an input
    if (!merged || !out.commit(error)) return failed(error);
    return kOk;
}

// Sorts the inputs run by run; the last run goes straight to the output when
// it is the only one.
int sort(const Arguments& args, SortOptions& options)
{
    std::string error;
    Streams streams(args.inputs().size());
    if (!open_streams(args, options, streams, error)) return failed(error);
    std::vector<Input>& inputs = streams.inputs;
    Output& out = streams.out;
    Progress progress("sort: reading", streams.total);
    SortInput input(inputs, options.memory, options.line_end, progress);
    std::vector<RunFile> runs;
    auto close_runs = [&] { for (RunFile& r : runs) close_run_file(r); };
    if (!input.start(error)) return failed(error);
    for (;;) {
        if (!input.fill(error)) return close_runs(), failed(error);
        sort_lines(input.lines(), input.spare(), input.count(), options.order, options.threads);
        if (input.ended() && runs.empty()) {
            close_inputs(inputs);  // everything is read: -o may now replace an input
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
    close_inputs(inputs);
    progress.restart("sort: merging", streams.total);
    if (!merge_runs(runs, options, out, progress, error) || !out.commit(error)) return close_runs(), failed(error);
    return kOk;
}

// -T is checked before anything is read, not when the first run spills.
bool usable_directory(const std::string& dir, std::string& error)
{
    const DWORD attributes = GetFileAttributesW(system_path(dir).c_str());
    const DWORD code = attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : ERROR_SUCCESS;
    if (code == ERROR_SUCCESS && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
    const bool missing = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
    error = "cannot use " + quoted(dir) + " for temporary files: " +
            (missing ? "no such directory" : code != ERROR_SUCCESS ? reason(code)
                                                                   : "not a directory");
    return false;
}

}  // namespace

int sort_command(const Arguments& args)
{
    SortSettings settings;
    std::string error;
    if (!read_sort_settings(args, settings, error)) return usage(error);
    if (settings.check != Check::none) {
        if (args.has("output")) return usage("--check writes no output; -o has no place with it");
        if (args.positional().size() > 1) return usage("--check reads one input, not '" + args.positional()[1] + "' too");
        return check(args, settings);
    }
    SortOptions options{settings.order(), settings.unique, settings.memory, args.value("temporary-directory"),
                        settings.threads, settings.line_end};
    if (!options.temporaries.empty() && !usable_directory(options.temporaries, error)) return failed(error);
    return settings.merge ? merge(args, options) : sort(args, options);
}

}  // namespace tool
