// The form of the sort key (sort_key.h), byte by byte, through a writer:
// the code of every key that is not made in one block, and of the prefix.
#ifndef LANGFUNC_SORT_KEY_FORM_H
#define LANGFUNC_SORT_KEY_FORM_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "../base/byte_table.h"
#include "skipped_signs.h"
#include "sort_key.h"

namespace langfunc::sort_key_form {

using Byte = uint8_t;

using collate::kApostrophe;
using collate::kHyphenMinus;

// The bytes that the word sort's main pass skips.
inline bool is_skipped(Byte c) { return c == kApostrophe || c == kHyphenMinus; }

// A length of 0 reads nothing: the text may be null, or end a mapping.
inline size_t text_length(const Byte* text, size_t length)
{
    if (length == 0) return 0;
    if (length == kTerminated) return strlen(reinterpret_cast<const char*>(text));
    const void* zero = memchr(text, 0, length);
    return zero ? static_cast<size_t>(static_cast<const Byte*>(zero) - text) : length;
}

// Writes the key where the caller has room for all of it.
struct Whole {
    Byte* key;
    void put(size_t at, Byte b) const { key[at] = b; }
};

// Writes the first `capacity` bytes of the key and nothing else.
struct Cut {
    Byte* key;
    size_t capacity;
    void put(size_t at, Byte b) const
    {
        if (at < capacity) key[at] = b;
    }
};

template <class Writer>
size_t string_sort_key(const ByteTable& weight, const Byte* text, size_t n, Writer out)
{
    for (size_t i = 0; i != n; ++i) out.put(i, weight[text[i]]);
    out.put(n, 0);
    return n + 1;
}

// The bytes of a word key's sign part (sort_key.h).  A sign byte holds the
// gap since the place of the last sign, the sign, and whether the next sign
// stands before a high place: the gap counts up before high places and down
// before low ones, where 1 is the highest gap (a sign met sooner ranks
// lower before a high place, higher before a low one).
constexpr Byte kHighNext = 0;    // the next sign stands before a high place
constexpr Byte kNoHighNext = 1;  // it stands before a low place, or there is none
constexpr size_t kGapsInAByte = 62;
constexpr Byte kHighSkip = 4 * kGapsInAByte;  // 62 places without a sign, before a high place
constexpr Byte kLowSkip = 0;                  // the same before a low place

// A place is high when its kept byte weighs more than both signs; the
// end's place (weight 0) and those of the controls are low.
inline bool is_high(const ByteTable& weight, Byte kept) { return weight[kept] > weight[kHyphenMinus]; }

template <class Writer>
class SignPart {
public:
    // The part starts with its flag at `at`.
    SignPart(Writer out, size_t at) : out_(out), flag_at_(at), at_(at + 1) {}

    // The first sign before the kept byte at `place`, whose place is high or low.
    void add(size_t place, Byte sign, bool high)
    {
        const Byte next = high ? kHighNext : kNoHighNext;
        if (pending_) {
            put_pending(next);
        } else {
            out_.put(flag_at_, next);
        }
        pending_ = true;
        gap_ = place - last_place_;
        sign_ = sign == kHyphenMinus;  // the apostrophe weighs less
        high_ = high;
        last_place_ = place;
    }

    // The key's whole size.
    size_t finish()
    {
        if (pending_) {
            put_pending(kNoHighNext);
        } else {
            out_.put(flag_at_, kNoHighNext);
        }
        return at_;
    }

private:
    void put_pending(Byte next)
    {
        size_t gap = gap_;
        for (; gap > kGapsInAByte; gap -= kGapsInAByte) out_.put(at_++, high_ ? kHighSkip : kLowSkip);
        const size_t rank = high_ ? gap - 1 : kGapsInAByte + 1 - gap;
        out_.put(at_++, static_cast<Byte>(4 * rank + 2 * sign_ + next));
    }

    Writer out_;
    size_t flag_at_;
    size_t at_;
    size_t last_place_ = SIZE_MAX;  // before the first place, so that a gap counts from 1
    bool pending_ = false;          // a sign waits for the kind of the next place
    size_t gap_ = 0;
    unsigned sign_ = 0;
    bool high_ = false;
};

template <class Writer>
size_t word_sort_key(const ByteTable& weight, const Byte* text, size_t n, Writer out)
{
    // The main part: a skipped byte's weight is written where the next kept
    // byte (or the end's 0) will overwrite it, which keeps the loop free of
    // branches.
    size_t kept = 0;
    for (size_t i = 0; i != n; ++i) {
        const Byte c = text[i];
        out.put(kept, weight[c]);
        kept += !is_skipped(c);
    }
    out.put(kept, 0);
    SignPart<Writer> signs(out, kept + 1);
    if (kept == n) return signs.finish();
    size_t place = 0;
    int sign = -1;  // the first sign since the last kept byte, if any
    for (size_t i = 0; i != n; ++i) {
        const Byte c = text[i];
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

}  // namespace langfunc::sort_key_form

#endif
