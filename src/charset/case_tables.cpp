// The case tables, derived at compile time from the pair list: every byte
// maps to itself except one partner of each pair.
#include "case_tables.h"

#include "case_pairs.h"

namespace langfunc {
namespace {

enum class Direction { ToCapital,
                       ToSmall };

constexpr ByteTable derive(Direction direction)
{
    ByteTable table{};
    for (int c = 0; c < 256; ++c) table.entry[c] = static_cast<uint8_t>(c);
    auto pair = [&](int capital, int small) {
        if (direction == Direction::ToCapital)
            table.entry[small] = static_cast<uint8_t>(capital);
        else
            table.entry[capital] = static_cast<uint8_t>(small);
    };
    for (const auto& run : kCaseRuns)
        for (int capital = run.first_capital; capital <= run.last_capital; ++capital)
            pair(capital, capital + kCaseRunDistance);
    for (const auto& p : kSinglePairs) pair(p.capital, p.small);
    return table;
}

}  // namespace

constinit const ByteTable UpperCaseTable = derive(Direction::ToCapital);
constinit const ByteTable LowerCaseTable = derive(Direction::ToSmall);

}  // namespace langfunc
