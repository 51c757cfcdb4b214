// The block rules of the byte maps: how a 256-entry table that moves whole
// ranges of bytes by a constant is described as data, and what the block
// paths derive from that data at compile time.
//
// Each table this module maps through sends whole ranges of bytes to a
// constant offset of themselves (ASCII letters by 0x20, the Cyrillic rows by
// 0x10, 0x20 or 0x40).  A rule names its table and says so as data: `kRuns`,
// the ranges that move by a constant; optionally `kSingles`, a few bytes
// with answers of their own in rows that the runs map otherwise; and
// `kTableRows`, one bit for each row of 16 bytes (the byte's high four bits)
// in which any other byte changes.  Both block paths derive their code from
// that data at compile time (byte_map_sse2.h, byte_map_avx2.h), so that each
// table has one source, and their answer is the table's for every byte.
#ifndef LANGFUNC_BYTE_RULE_H
#define LANGFUNC_BYTE_RULE_H

namespace langfunc {

// Bytes first..last map to themselves plus `offset`.
struct Run {
    int first;
    int last;
    int offset;
};

// One byte that maps to `answer` inside a row that the runs map otherwise.
struct Single {
    int byte;
    int answer;
};

// True when the run moves whole rows of 16 bytes (the byte's high four
// bits), so that its offset can be looked up by row.
constexpr bool covers_whole_rows(Run run) { return run.first % 16 == 0 && run.last % 16 == 15; }

// The number of the rule's single bytes: none unless it names kSingles.
template <class Rule>
constexpr unsigned single_count()
{
    if constexpr (requires { Rule::kSingles; })
        return sizeof Rule::kSingles / sizeof Rule::kSingles[0];
    else
        return 0;
}

// True when no single byte lies in a run: its offset is added to the byte
// itself.
template <class Rule>
constexpr bool singles_outside_runs()
{
    if constexpr (single_count<Rule>() != 0) {
        for (const Single& single : Rule::kSingles)
            for (const Run& run : Rule::kRuns)
                if (run.first <= single.byte && single.byte <= run.last) return false;
    }
    return true;
}

// True when any of the `count` rows from `first` holds bytes the runs do
// not map.
template <class Rule>
constexpr bool has_table_rows(int first, int count)
{
    return (Rule::kTableRows >> first & ((1u << count) - 1)) != 0;
}

// The way the runs of whole rows move their bytes: down when any moves
// them down.
template <class Rule>
constexpr bool whole_rows_move_down()
{
    for (const Run& run : Rule::kRuns)
        if (covers_whole_rows(run) && run.offset < 0) return true;
    return false;
}

// How far a run of whole rows moves its bytes, the way they all move.
template <class Rule>
constexpr int distance_of(Run run)
{
    return whole_rows_move_down<Rule>() ? -run.offset : run.offset;
}

// True when every run of whole rows moves the same way, by less than 0x80.
template <class Rule>
constexpr bool whole_row_runs_fit()
{
    for (const Run& run : Rule::kRuns)
        if (covers_whole_rows(run) && (distance_of<Rule>(run) < 0 || distance_of<Rule>(run) >= 0x80)) return false;
    return true;
}

}  // namespace langfunc

#endif
