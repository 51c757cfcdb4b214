// The comparison of UTF-8 text, read in place: each character as its host
// byte (utf8_host_reader.h), compared as the host's comparison compares
// those bytes.  Nothing is converted, so it takes no storage and cannot fail.
#include "../../src/collate/compare.h"
#include "tervik.h"
#include "unicode_text.h"
#include "utf8_host_reader.h"
#include "utf8_weights.h"

using tervik_lib::bytes_of;
using tervik_lib::is_skipped_weight;
using tervik_lib::next_host_byte;
using tervik_lib::short_weight;
using tervik_lib::text_length;
using Reader = tervik_lib::Utf8Reader;

namespace {

using langfunc::collate::Byte;
using langfunc::collate::is_skipped;
using langfunc::collate::kPassed;
using langfunc::collate::kStopped;
using langfunc::collate::sign;
using langfunc::collate::weight;

// A text read one host byte ahead.
struct HostBytes {
    explicit HostBytes(Reader text) : rest(text), current(next_host_byte(rest)) {}
    void advance() { current = next_host_byte(rest); }

    Reader rest;
    Byte current;
};

// The host's comparison of zero-terminated strings (collate/compare.h's
// finish, with its plain steps), over the host bytes of the rests from where
// compare_utf8 left off: the first difference of weight decides; in word
// sort, a difference met at a skipped sign is remembered and decides when
// nothing else does.
// The texts come as readers, in registers, so that the loop below reaches
// this by a jump and keeps no stack of its own.
template <bool kFold, bool kWordSort>
__attribute__((noinline)) int compare_from(Reader text1, Reader text2)
{
    HostBytes a(text1), b(text2);
    int remembered = 0;
    for (;;) {
        int difference = weight<kFold>(a.current) - weight<kFold>(b.current);
        if constexpr (kWordSort) {
            if (is_skipped(a.current) || is_skipped(b.current)) {
                if (remembered == 0) remembered = difference;
                while (is_skipped(a.current)) a.advance();
                while (is_skipped(b.current)) b.advance();
                difference = weight<kFold>(a.current) - weight<kFold>(b.current);
            }
        }
        if (difference != 0) return TERVIK_EQUAL + sign(difference);
        // Equal weights mean the same byte or case partners: if one is zero, both are.
        if (a.current == 0) break;
        a.advance();
        b.advance();
    }
    return TERVIK_EQUAL + sign(remembered);
}

// One plain step (collate/compare.h) on the weights of two characters
// instead of their host bytes: two bytes have equal keys exactly when they
// have equal weights (the weights are a permutation, and the folded ones
// are the keys themselves), and different keys are ordered by them.
template <bool kWordSort>
int plain_step_of_weights(int x, int y)
{
    if (x != y) {
        if (kWordSort && (is_skipped_weight(x) || is_skipped_weight(y))) return kStopped;
        return x < y ? TERVIK_LESS_THAN : TERVIK_GREATER_THAN;
    }
    return x == 0 || (kWordSort && is_skipped_weight(x)) ? kStopped : kPassed;
}

// Most comparisons are decided by the plain steps alone
// (collate/compare.h): they pass two characters of equal key that need no
// full step and leave it where it started, and decide it at two of
// different key, neither a skipped sign.  This loop makes them on the
// characters of one or two bytes, weighed straight from their bytes
// (utf8_weights.h), and calls nothing until it ends, so that the
// comparisons it decides need no stack; compare_from takes the rests from
// where a full step or a longer character comes.  Each kind is a function
// of its own over the counted texts, which tervik_utf8_compare reaches by
// a jump.
template <bool kFold, bool kWordSort>
__attribute__((noinline, flatten)) int compare_utf8(const char* text1, size_t length1, const char* text2,
                                                    size_t length2)
{
    Reader a = {bytes_of(text1), bytes_of(text1) + length1}, b = {bytes_of(text2), bytes_of(text2) + length2};
    for (;;) {
        size_t a_length = 0, b_length = 0;
        const int x = short_weight<kFold>(a.at, a.end, a_length), y = short_weight<kFold>(b.at, b.end, b_length);
        if ((x | y) < 0) break;
        const int outcome = plain_step_of_weights<kWordSort>(x, y);
        if (outcome != kPassed) {
            if (outcome != kStopped) return outcome;
            break;
        }
        a.at += a_length;
        b.at += b_length;
    }
    return compare_from<kFold, kWordSort>(a, b);
}

int compare_counted(unsigned long flags, const char* text1, size_t length1, const char* text2, size_t length2)
{
    const bool fold = (flags & TERVIK_IGNORECASE) != 0, word_sort = (flags & TERVIK_STRINGSORT) == 0;
    if (fold)
        return word_sort ? compare_utf8<true, true>(text1, length1, text2, length2)
                         : compare_utf8<true, false>(text1, length1, text2, length2);
    return word_sort ? compare_utf8<false, true>(text1, length1, text2, length2)
                     : compare_utf8<false, false>(text1, length1, text2, length2);
}

__attribute__((noinline)) int compare_measured(unsigned long flags, const char* text1, size_t length1,
                                               const char* text2, size_t length2)
{
    return compare_counted(flags, text1, text_length(text1, length1), text2, text_length(text2, length2));
}

}  // namespace

// As zero-terminated strings, whatever the lengths: the order of the keys, a
// total order, which counted comparisons in word sort are not.  Counted
// texts, a database's, go straight to the comparison.
int tervik_utf8_compare(unsigned long flags, const char* text1, size_t length1, const char* text2, size_t length2)
{
    if (length1 == TERVIK_TERMINATED || length2 == TERVIK_TERMINATED)
        return compare_measured(flags, text1, length1, text2, length2);
    return compare_counted(flags, text1, length1, text2, length2);
}
