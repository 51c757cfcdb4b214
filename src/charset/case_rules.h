// The two case mappings as block rules (see byte_rule.h).  Below 0x80 and from
// 0xC0 up only the two alphabets change, each by 0x20; 0x80..0xBF hold the
// single pairs and the symbols, which take the table.
#ifndef LANGFUNC_CASE_RULES_H
#define LANGFUNC_CASE_RULES_H

#include "../base/byte_table.h"
#include "byte_rule.h"
#include "case_tables.h"

namespace langfunc {

struct ToUpperRule {
    static const ByteTable& table() { return UpperCaseTable; }
    static constexpr Run kRuns[] = {{0x61, 0x7A, -0x20}, {0xE0, 0xFF, -0x20}};
    static constexpr unsigned kTableRows = 0x0F00;  // 0x80..0xBF
};

struct ToLowerRule {
    static const ByteTable& table() { return LowerCaseTable; }
    static constexpr Run kRuns[] = {{0x41, 0x5A, 0x20}, {0xC0, 0xDF, 0x20}};
    static constexpr unsigned kTableRows = 0x0F00;  // 0x80..0xBF
};

}  // namespace langfunc

#endif
