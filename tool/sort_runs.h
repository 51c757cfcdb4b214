// The external merge sort of tervik sort: lines sorted in memory a run at a
// time, runs spilled to temporary files, and the runs merged.  Stable: runs
// are consecutive pieces of the input, and a tie goes to the earlier run.
#ifndef TERVIK_TOOL_SORT_RUNS_H
#define TERVIK_TOOL_SORT_RUNS_H

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "line_order.h"
#include "stream.h"

namespace tool {

enum class LineEnd : unsigned char { LF,
                                     CRLF };

// A line of a run: its text, without the line end, in the run's buffer.
struct Line {
    std::size_t start;
    std::uint32_t length;
    LineEnd end;
    bool has_zero;
};

struct SortOptions {
    LineOrder order;
    bool unique;
    std::size_t memory;       // the most bytes a run may take (its text and its lines)
    std::string temporaries;  // the directory of the run files
};

// The lines of the input held in memory, sorted, and written as a run or as
// the output.
class Run {
public:
    std::string text;
    std::vector<Line> lines;

    // Bytes the run takes: its text, its lines and the stable sort's buffer.
    std::size_t footprint() const { return text.size() + lines.size() * 2 * sizeof(Line); }
    void sort(const SortOptions& options);
    // False with `error` set.
    bool write(cli::Output& out, std::string& error) const;
    bool write(HANDLE file, std::string& error) const;
};

// A spilled run: a temporary file, removed when closed.
struct RunFile {
    HANDLE file;
    std::uint64_t size;
};

// Creates the next run file in `directory`; false with `error` set.
bool create_run_file(const std::string& directory, RunFile& run, std::string& error);
void close_run_file(RunFile& run);

// Merges `runs` (closing them) into `out`; false with `error` set.
bool merge_runs(std::vector<RunFile>& runs, const SortOptions& options, cli::Output& out, cli::Progress& progress,
                std::string& error);

}  // namespace tool

#endif
