// The two OEM translations as block rules (see byte_rule.h).  ASCII is shared
// by both sets, and the Cyrillic letters sit in runs that move as a whole:
// ANSI А..п (0xC0..0xEF) is OEM 0x80..0xAF, ANSI р..я (0xF0..0xFF) is OEM
// 0xE0..0xEF.  Everything else takes the table: ANSI 0x80..0xBF, the OEM
// box drawing and last row, and the three OEM controls shown as ¤ ¶ §, which
// as single bytes spare the two control rows a table lookup each.
#ifndef LANGFUNC_OEM_RULES_H
#define LANGFUNC_OEM_RULES_H

#include "../base/byte_table.h"
#include "byte_rule.h"
#include "oem_tables.h"

namespace langfunc {

struct ToOemRule {
    static const ByteTable& table() { return AnsiToOemTable; }
    static constexpr Run kRuns[] = {{0xC0, 0xEF, -0x40}, {0xF0, 0xFF, -0x10}};
    static constexpr unsigned kTableRows = 0x0F00;  // 0x80..0xBF
};

struct FromOemRule {
    static const ByteTable& table() { return OemToAnsiTable; }
    static constexpr Run kRuns[] = {{0x80, 0xAF, 0x40}, {0xE0, 0xEF, 0x10}};
    static constexpr Single kSingles[] = {{0x0F, 0xA4}, {0x14, 0xB6}, {0x15, 0xA7}};
    static constexpr unsigned kTableRows = 0xB800;  // 0xB0..0xDF, 0xF0..0xFF
};

}  // namespace langfunc

#endif
