// The input of tervik sort, read a run at a time into one arena: the text
// from the bottom, each line's end replaced by the zero byte that ends it for
// CompareStringA, and the line records from the top down.  A run is full when
// its text, its records and the merge buffer of as many records would pass
// the memory limit.  A line longer than the limit grows the arena in place,
// so that it costs little more than its own size.
#ifndef TERVIK_TOOL_SORT_INPUT_H
#define TERVIK_TOOL_SORT_INPUT_H

#include <cstddef>
#include <string>
#include <vector>

#include "arena.h"
#include "sort_lines.h"
#include "stream.h"

namespace tool {

class SortInput {
public:
    // Reads the inputs one after the other, lines ending at `line_end`.
    SortInput(std::vector<Input>& inputs, std::size_t memory, char line_end, Progress& progress)
        : inputs_(inputs), limit_(memory), line_end_(line_end), progress_(progress) {}

    // Reserves the arena; false with `error` set.
    bool start(std::string& error);
    // Reads until the run is full or the input ends; false with `error` set.
    bool fill(std::string& error);
    // True once the whole input is read.
    bool ended() const { return ended_; }

    // The run's lines in input order (valid until next_run()), and room for
    // as many more, the buffer of their sort.
    Line* lines() const;
    Line* spare() const { return lines() - count_; }
    std::size_t count() const { return count_; }

    // Drops the run's lines; the line being read begins the next run.
    void next_run();
    void release() { arena_.release(); }

private:
    Line* top() const;
    bool read(std::string& error);
    bool split(std::size_t from, std::size_t to, std::string& error);
    bool add(std::size_t stop, bool crlf, std::string& error);

    bool end_of_input(std::string& error);

    std::vector<Input>& inputs_;
    std::size_t current_ = 0;  // the input being read
    std::size_t limit_;        // the memory limit, raised only for a long line
    char line_end_;
    Progress& progress_;
    Arena arena_;
    std::size_t text_ = 0;    // bytes of text in the arena
    std::size_t start_ = 0;   // where the line being read begins
    std::size_t count_ = 0;   // records, from top() down
    bool last_crlf_ = false;  // the line end of the line before, for a last line without one
    bool ended_ = false;
};

}  // namespace tool

#endif
