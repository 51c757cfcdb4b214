// The external merge sort of tervik sort: runs sorted in memory are written
// to temporary files and merged.  Stable: runs are consecutive pieces of the
// input, and of equal lines the one of the earlier run goes first.
#ifndef TERVIK_TOOL_SORT_RUNS_H
#define TERVIK_TOOL_SORT_RUNS_H

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "line_order.h"
#include "sort_lines.h"
#include "stream.h"

namespace tool {

struct SortOptions {
    LineOrder order;
    bool unique;
    std::size_t memory;       // the most bytes a run may take (its text and its lines)
    std::string temporaries;  // the directory of the run files
    unsigned threads;
    char line_end = '\n';  // '\0' for -z
};

// A spilled run: a temporary file, removed when closed.  The inputs of
// --merge are read as runs too, with `input` set.
struct RunFile {
    HANDLE file;
    std::string directory;  // as given, for messages; for an input, its name as messages show it
    bool input = false;     // read from where it stands, and never closed here
};

// Creates the next run file in `directory`; false with `error` set.
bool create_run_file(const std::string& directory, RunFile& run, std::string& error);
void close_run_file(RunFile& run);

// Writes sorted lines, each with its line end, to the output or to a run
// file; with --unique only the first of each run of equal lines.  False
// with `error` set.
bool write_lines(const Line* lines, std::size_t count, const SortOptions& options, Output& out,
                 std::string& error);
bool write_lines(const Line* lines, std::size_t count, const SortOptions& options, RunFile& run, std::string& error);

// Merges `runs` (closing the run files among them) into `out`; false with
// `error` set.
bool merge_runs(std::vector<RunFile>& runs, const SortOptions& options, Output& out, Progress& progress,
                std::string& error);

}  // namespace tool

#endif
