// The keys of tervik sort (-k POS1[,POS2], -t SEP), as the users of sort
// write them: POS is F[.C][OPTS], field F (from 1) and character C in it
// (from 1; in POS2, 0 or none is the field's end), OPTS among b (skip the
// blanks before the position), f (fold case) and r (reverse).  Without -t
// a field is a run of non-blanks with the blanks before it (blanks are
// space and tab, and LF in lines that end with zero bytes); with -t SEP the fields are what lies between the bytes
// SEP.  A key without a POS2 runs to the end of the line, one whose end
// comes before its start is empty.
#ifndef TERVIK_TOOL_SORT_KEYS_H
#define TERVIK_TOOL_SORT_KEYS_H

#include <cstddef>
#include <string>

namespace tool {

// The separator when -t is not given: fields begin at blanks.
constexpr int kBlankFields = -1;

struct KeyField {
    std::size_t start_field = 1;
    std::size_t start_char = 1;
    bool start_blanks = false;  // b: the start skips the blanks where it falls
    std::size_t end_field = 0;  // 0: the end of the line
    std::size_t end_char = 0;   // 0: the end of the field
    bool end_blanks = false;
    bool fold = false;
    bool reverse = false;
    bool own_options = false;    // b, f or r given with the key itself
    bool newline_blank = false;  // with -z a line may hold LF, which is a blank then, as in sort
};

// Reads a -k value; false with `error` set.
bool parse_key(const std::string& text, KeyField& key, std::string& error);

// A key without options of its own takes the global -b, -f and -r, as a
// key of sort does.
void inherit(KeyField& key, bool blanks, bool fold, bool reverse);

// Where the key lies in the `length` bytes of a line: [begin, end).
void key_bounds(const KeyField& key, int separator, const char* line, std::size_t length, std::size_t& begin,
                std::size_t& end);

}  // namespace tool

#endif
