// The two case mappings as block rules (see byte_map.h).  Below 0x80 and from
// 0xC0 up only the two alphabets change, each by 0x20; 0x80..0xBF hold the
// single pairs and the symbols, which take the table.
#ifndef LANGFUNC_CASE_RULES_H
#define LANGFUNC_CASE_RULES_H

#include "byte_map.h"
#include "case_tables.h"

namespace langfunc {

struct ToUpperRule {
    static const ByteTable& table() { return UpperCaseTable; }
    static constexpr Run kRuns[] = {{0x61, 0x7A, -0x20}, {0xE0, 0xFF, -0x20}};
    static constexpr unsigned kTableRows = 0x0F00;  // 0x80..0xBF
    struct Sse2 {
        LANGFUNC_SSE2 static __m128i needs_table(__m128i v) { return sse2::in_range<0x80, 0xBF>(v); }
        LANGFUNC_SSE2 static __m128i shift(__m128i v)
        {
            const __m128i small = _mm_or_si128(sse2::in_range<0x61, 0x7A>(v), sse2::in_range<0xE0, 0xFF>(v));
            return _mm_sub_epi8(v, sse2::offset_where(small, 0x20));
        }
    };
};

struct ToLowerRule {
    static const ByteTable& table() { return LowerCaseTable; }
    static constexpr Run kRuns[] = {{0x41, 0x5A, 0x20}, {0xC0, 0xDF, 0x20}};
    static constexpr unsigned kTableRows = 0x0F00;  // 0x80..0xBF
    struct Sse2 {
        LANGFUNC_SSE2 static __m128i needs_table(__m128i v) { return sse2::in_range<0x80, 0xBF>(v); }
        LANGFUNC_SSE2 static __m128i shift(__m128i v)
        {
            const __m128i capital = _mm_or_si128(sse2::in_range<0x41, 0x5A>(v), sse2::in_range<0xC0, 0xDF>(v));
            return _mm_add_epi8(v, sse2::offset_where(capital, 0x20));
        }
    };
};

}  // namespace langfunc

#endif
