// WideCharToMultiByte's kernels on each instruction set (see base/paths.h),
// and what their files share.
#ifndef LANGFUNC_NARROW_H
#define LANGFUNC_NARROW_H

#include <stdint.h>

#include "../base/instruction_set.h"
#include "../base/paths.h"
#include "code_page_table.h"
#include "reverse_code_page_table.h"

namespace langfunc {

using langfunc::ReverseLookup;

// The first-match search through the reverse table's index.
struct IndexSearch {
    const ReverseLookup& lookup;
    int operator()(WCHAR unit) const { return byte_of_unit(lookup, unit); }
};

// Without storage for the reverse table: CodePageTable holds the same units
// in the same order.
struct TableSearch {
    int operator()(WCHAR unit) const
    {
        for (int k = 0; k < 256; ++k)
            if (CodePageTable[k] == unit) return k;
        return -1;
    }
};

// The bytes of one converting call: the search of each unit, the default
// byte for the units that have none (rare in text, so kept off the straight
// path), and whether it was needed.
template <typename Search>
class Encoder {
public:
    Encoder(Search search, uint8_t default_byte) : search_(search), default_byte_(default_byte) {}

    uint32_t byte_of(WCHAR unit)
    {
        const int k = search_(unit);
        if (__builtin_expect(k < 0, 0)) {
            used_default_ = true;
            return default_byte_;
        }
        return static_cast<uint32_t>(k);
    }

    bool used_default() const { return used_default_; }

private:
    Search search_;
    uint32_t default_byte_;
    bool used_default_ = false;
};

template <typename Search>
void narrow_by_search(const WCHAR* src, uint8_t* dst, int n, Encoder<Search>& encoder)
{
    for (int i = 0; i < n; ++i) dst[i] = static_cast<uint8_t>(encoder.byte_of(src[i]));
}

namespace scalar {
bool narrow_indexed(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int n, uint8_t default_byte);
int narrow_terminated(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int capacity, uint8_t default_byte,
                      bool& used_default);
bool narrow_searched(const WCHAR* src, uint8_t* dst, int n, uint8_t default_byte);
}  // namespace scalar

namespace sse2 {
LANGFUNC_SSE2 bool narrow_few(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int n, uint8_t default_byte);
LANGFUNC_SSE2 bool narrow_many(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int n, uint8_t default_byte);
LANGFUNC_SSE2 int narrow_terminated(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int capacity, uint8_t default_byte,
                                    bool& used_default);
bool narrow_searched(const WCHAR* src, uint8_t* dst, int n, uint8_t default_byte);
}  // namespace sse2

namespace avx2 {
LANGFUNC_AVX2 bool narrow_few(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int n, uint8_t default_byte);
bool narrow_many(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int n, uint8_t default_byte);
LANGFUNC_AVX2 int narrow_terminated(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int capacity, uint8_t default_byte,
                                    bool& used_default);
}  // namespace avx2

namespace avx512 {
bool narrow_few(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int n, uint8_t default_byte);
bool narrow_many(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int n, uint8_t default_byte);
int narrow_terminated(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int capacity, uint8_t default_byte,
                      bool& used_default);
}  // namespace avx512

namespace neon {
bool narrow_indexed(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int n, uint8_t default_byte);
int narrow_terminated(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int capacity, uint8_t default_byte,
                      bool& used_default);
}  // namespace neon

}  // namespace langfunc

#endif
