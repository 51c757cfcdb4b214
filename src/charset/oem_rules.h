// The two OEM translations as block rules (see byte_map.h).  ASCII is shared
// by both sets, and the Cyrillic letters sit in runs that move as a whole:
// ANSI А..п (0xC0..0xEF) is OEM 0x80..0xAF, ANSI р..я (0xF0..0xFF) is OEM
// 0xE0..0xEF.  Everything else takes the table: ANSI 0x80..0xBF, the OEM
// box drawing and last row, and the three OEM controls shown as ¤ ¶ §, which
// as single bytes spare the two control rows a table lookup each.
#ifndef LANGFUNC_OEM_RULES_H
#define LANGFUNC_OEM_RULES_H

#include "byte_map.h"
#include "oem_tables.h"

namespace langfunc {

struct ToOemRule {
    static const ByteTable& table() { return AnsiToOemTable; }
    static constexpr Run kRuns[] = {{0xC0, 0xEF, -0x40}, {0xF0, 0xFF, -0x10}};
    static constexpr unsigned kTableRows = 0x0F00;  // 0x80..0xBF
    struct Sse2 {
        LANGFUNC_SSE2 static __m128i needs_table(__m128i v) { return sse2::in_range<0x80, 0xBF>(v); }
        LANGFUNC_SSE2 static __m128i shift(__m128i v)
        {
            const __m128i down = _mm_or_si128(sse2::offset_where(sse2::in_range<0xC0, 0xEF>(v), 0x40),
                                              sse2::offset_where(sse2::in_range<0xF0, 0xFF>(v), 0x10));
            return _mm_sub_epi8(v, down);
        }
    };
};

struct FromOemRule {
    static const ByteTable& table() { return OemToAnsiTable; }
    static constexpr Run kRuns[] = {{0x80, 0xAF, 0x40}, {0xE0, 0xEF, 0x10}};
    static constexpr Single kSingles[] = {{0x0F, 0xA4}, {0x14, 0xB6}, {0x15, 0xA7}};
    static constexpr unsigned kTableRows = 0xB800;  // 0xB0..0xDF, 0xF0..0xFF
    struct Sse2 {
        LANGFUNC_SSE2 static __m128i needs_table(__m128i v)
        {
            const __m128i controls =
                _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(0x0F)), sse2::in_range<0x14, 0x15>(v));
            const __m128i high = _mm_or_si128(sse2::in_range<0xB0, 0xDF>(v), sse2::in_range<0xF0, 0xFF>(v));
            return _mm_or_si128(controls, high);
        }
        LANGFUNC_SSE2 static __m128i shift(__m128i v)
        {
            const __m128i up = _mm_or_si128(sse2::offset_where(sse2::in_range<0x80, 0xAF>(v), 0x40),
                                            sse2::offset_where(sse2::in_range<0xE0, 0xEF>(v), 0x10));
            return _mm_add_epi8(v, up);
        }
    };
};

}  // namespace langfunc

#endif
