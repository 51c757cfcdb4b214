// The weights of the UTF-8 characters of one and two bytes (U+0000..U+07FF:
// ASCII, Latin, Greek, Cyrillic), looked up straight from their bytes: the
// weight of the character's host byte, by the crossing's policy, under the
// weights of the comparison or, folded, of its case-folded form.  Made at
// build time from the weights and the code page, so that the comparison of
// UTF-8 text weighs a character by one lookup, where it took two (its host
// byte, then that byte's weight).
#ifndef TERVIK_LIB_UTF8_WEIGHTS_H
#define TERVIK_LIB_UTF8_WEIGHTS_H

#include <stddef.h>
#include <stdint.h>

#include "../../src/codepage/compiled_reverse_lookup.h"
#include "../../src/codepage/utf8_crossing.h"
#include "../../src/collate/skipped_signs.h"
#include "../../src/collate/sort_weights.h"

namespace tervik_lib {

// By code point: a character of one byte is its own, one of two bytes
// (leads C2..DF) has (lead & 0x1F) << 6 | (continuation & 0x3F), at least
// 0x80.
struct Utf8Weights {
    uint8_t of[0x800];
};

constexpr Utf8Weights utf8_weights(const langfunc::ByteTable& weights)
{
    langfunc::ReverseLookup lookup{};
    langfunc::fill_reverse_lookup(lookup);
    Utf8Weights table{};
    for (int code_point = 0; code_point < 0x800; ++code_point) {
        const int byte = langfunc::byte_of_unit(lookup, static_cast<WCHAR>(code_point));
        table.of[code_point] = weights[byte < 0 ? langfunc::kHostDefaultByte : static_cast<uint8_t>(byte)];
    }
    return table;
}

template <bool kFold>
inline constexpr Utf8Weights kUtf8Weights = utf8_weights(kFold ? langfunc::kFoldedSortWeights
                                                               : langfunc::kSortWeights);

// The weights of the signs that word sort skips, the same with case folding
// or without, and no other byte's: a weight tells a skipped sign as its byte
// does.
inline constexpr uint8_t kApostropheWeight = langfunc::kSortWeights[langfunc::collate::kApostrophe];
inline constexpr uint8_t kHyphenMinusWeight = langfunc::kSortWeights[langfunc::collate::kHyphenMinus];

constexpr bool signs_weigh_alone()
{
    for (int c = 0; c < 256; ++c) {
        const auto byte = static_cast<uint8_t>(c);
        const bool sign = byte == langfunc::collate::kApostrophe || byte == langfunc::collate::kHyphenMinus;
        for (const langfunc::ByteTable* weights : {&langfunc::kSortWeights, &langfunc::kFoldedSortWeights}) {
            const uint8_t w = (*weights)[byte];
            if (sign != (w == kApostropheWeight || w == kHyphenMinusWeight)) return false;
        }
    }
    return true;
}
static_assert(signs_weigh_alone(), "the skipped signs are told by their weights");

inline bool is_skipped_weight(int w) { return w == kApostropheWeight || w == kHyphenMinusWeight; }

// The weight of the character of one or two bytes at `at`, 0 at the end
// (the weight of the zero byte, which ends a zero-terminated string), and
// its length; -1 for any other character or an ill-formed sequence.
template <bool kFold>
inline int short_weight(const uint8_t* at, const uint8_t* end, size_t& length)
{
    if (at == end) return length = 0, 0;
    const uint8_t first = at[0];
    if (first < 0x80) return length = 1, kUtf8Weights<kFold>.of[first];
    if (static_cast<uint8_t>(first - 0xC2) > 0xDF - 0xC2 || end - at < 2 || (at[1] & 0xC0) != 0x80) return -1;
    length = 2;
    return kUtf8Weights<kFold>.of[(first & 0x1F) << 6 | (at[1] & 0x3F)];
}

}  // namespace tervik_lib

#endif
