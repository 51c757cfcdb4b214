// The sort key of UTF-8 text.  A text of one block without a sign to skip
// takes its weights straight from the UTF-8 block where the CPU has the
// crossing's blocks; another short text is converted on the stack and keyed
// by the byte key, whose short keys are made a block at a time; a longer one is keyed straight from the UTF-8: each character is read as its host byte
// (utf8_host_reader.h) and weighed as the byte key weighs that byte, in the
// byte key's form (collate/sort_key_form.h).  So the key takes no heap
// storage for a text of any length and cannot fail.
#include "../../src/codepage/utf8_blocks.h"
#include "../../src/collate/sort_key.h"
#include "../../src/collate/sort_key_form.h"
#include "../../src/collate/sort_weight_table.h"
#include "../../src/collate/sort_weights.h"
#include "tervik.h"
#include "utf8_host_reader.h"

using tervik_lib::next_host_byte;
using tervik_lib::Utf8Reader;

namespace {

using namespace langfunc::sort_key_form;

template <class Writer>
size_t string_key(const langfunc::ByteTable& weight, Utf8Reader text, Writer out)
{
    size_t at = 0;
    while (text.at != text.end) out.put(at++, weight[next_host_byte(text)]);
    out.put(at, 0);
    return at + 1;
}

// The main part in one reading, as the byte key makes it; the sign part, in
// a second reading, only for a text that has a sign.
template <class Writer>
size_t word_key(const langfunc::ByteTable& weight, Utf8Reader text, Writer out)
{
    size_t kept = 0;
    bool has_signs = false;
    for (Utf8Reader r = text; r.at != r.end;) {
        const Byte c = next_host_byte(r);
        out.put(kept, weight[c]);  // a sign's weight is overwritten by what follows
        const bool skipped = is_skipped(c);
        kept += !skipped;
        has_signs |= skipped;
    }
    out.put(kept, 0);
    SignPart<Writer> signs(out, kept + 1);
    if (!has_signs) return signs.finish();
    size_t place = 0;
    int sign = -1;  // the first sign since the last kept character, if any
    for (Utf8Reader r = text; r.at != r.end;) {
        const Byte c = next_host_byte(r);
        if (is_skipped(c)) {
            if (sign < 0) sign = c;
            continue;
        }
        if (sign >= 0) signs.add(place, static_cast<Byte>(sign), is_high(weight, c));
        sign = -1;
        ++place;
    }
    if (sign >= 0) signs.add(place, static_cast<Byte>(sign), false);
    return signs.finish();
}

template <class Writer>
size_t key_of(bool word_sort, const langfunc::ByteTable& weight, Utf8Reader text, Writer out)
{
    return word_sort ? word_key(weight, text, out) : string_key(weight, text, out);
}

// Texts shorter than this are converted on the stack.
constexpr size_t kShortText = 512;

// The weights of word sort's main part as a map for the blocks, which
// refuse a text with a byte whose entry is 0: the zero byte's, and the
// signs', whose text takes the key's second pass.
constexpr langfunc::ByteTable without_signs(langfunc::ByteTable weights)
{
    weights.entry[kApostrophe] = 0;
    weights.entry[kHyphenMinus] = 0;
    return weights;
}
constexpr langfunc::ByteTable kWordSortMaps[2] = {without_signs(langfunc::kSortWeights),
                                                  without_signs(langfunc::kFoldedSortWeights)};

// The key of a text that one block takes, the first `capacity` bytes of it:
// the blocks store the weights, this the end's 0 and in word sort the flag
// of a text without signs.  kBlocksRefused for a text they do not take.
size_t mapped_key(DWORD flags, const Byte* text, size_t n, Byte* key, size_t capacity)
{
    const auto to_mapped = langfunc::utf8_blocks().to_mapped;
    if (to_mapped == nullptr || n > 64) return langfunc::kBlocksRefused;
    const bool fold = (flags & NORM_IGNORECASE) != 0, word_sort = (flags & SORT_STRINGSORT) == 0;
    const langfunc::ByteTable& map = word_sort ? kWordSortMaps[fold]
                                     : fold    ? langfunc::FoldedSortWeightTable
                                               : langfunc::SortWeightTable;
    const size_t count = to_mapped(text, n, map, key, capacity);
    if (count == langfunc::kBlocksRefused) return count;
    const Cut out{key, capacity};
    out.put(count, 0);
    if (!word_sort) return count + 1;
    out.put(count + 1, kNoHighNext);
    return count + 2;
}

// The key of a short text's host bytes, converted by the blocks where they
// take it whole (they store whole vectors: 64 bytes of room past the
// result), else by the crossing's loops.  The key itself, not its export,
// which a call from here would reach through the procedure linkage table.
size_t converted_key(DWORD flags, const Byte* text, size_t n, Byte* key, size_t capacity)
{
    if (const size_t size = mapped_key(flags, text, n, key, capacity); size != langfunc::kBlocksRefused) return size;
    uint8_t host[kShortText];
    size_t size = langfunc::kBlocksRefused;
    const auto whole = langfunc::utf8_blocks().to_host_whole;
    if (n + 64 <= sizeof host && whole != nullptr) size = whole(text, n, host);
    if (size == langfunc::kBlocksRefused) size = langfunc::utf8_to_host(text, n, host, n).size;
    return langfunc::sort_key(flags, host, size, key, capacity);
}

// A character is one host byte and at least one byte of UTF-8, so the key
// of the text's byte count bounds the key's size.  A function of its own,
// so that the short texts' calls keep no state for it.
__attribute__((noinline)) size_t read_key(DWORD flags, const Byte* text, size_t n, Byte* key, size_t capacity)
{
    const langfunc::ByteTable& weight =
        (flags & NORM_IGNORECASE) != 0 ? langfunc::FoldedSortWeightTable : langfunc::SortWeightTable;
    const bool word_sort = (flags & SORT_STRINGSORT) == 0;
    const Utf8Reader reader = {text, text + n};
    if (capacity >= TERVIK_SORT_KEY_SIZE(n)) return key_of(word_sort, weight, reader, Whole{key});
    return key_of(word_sort, weight, reader, Cut{key, capacity});
}

}  // namespace

size_t tervik_utf8_sort_key(unsigned long flags, const char* text, size_t length, unsigned char* key, size_t capacity)
{
    const Byte* bytes = reinterpret_cast<const Byte*>(text);
    const size_t n = text_length(bytes, length);
    if (n < kShortText) return converted_key(static_cast<DWORD>(flags), bytes, n, key, capacity);
    return read_key(static_cast<DWORD>(flags), bytes, n, key, capacity);
}
