// The sort key and the comparison of UTF-8 text: the text is taken into the
// host's bytes by the crossing's policy, then keyed or compared as those
// bytes are; the comparison reads most texts in place.  A short text is
// converted on the stack; a longer one takes heap storage, and when none can
// be had the answer is 0, which neither function gives otherwise.
#include <stdlib.h>

#include "../../src/codepage/compiled_reverse_lookup.h"
#include "../../src/codepage/utf8_blocks.h"
#include "../../src/codepage/utf8_host.h"
#include "../../src/collate/compare.h"
#include "../../src/collate/sort_key.h"
#include "tervik.h"
#include "unicode_text.h"

using tervik_lib::bytes_of;
using tervik_lib::text_length;

namespace {

// A UTF-8 text as host bytes, zero-terminated: one byte a character, so
// never longer than the text.
class HostText {
public:
    HostText(const char* text, size_t length)
    {
        if (length + 64 <= sizeof small_ && langfunc::Utf8BlocksSupported()) {
            size_ = langfunc::avx512::utf8_to_host_whole(bytes_of(text), length, reinterpret_cast<uint8_t*>(small_));
            if (size_ != langfunc::avx512::kRefused) return;  // terminated by the blocks
        }
        if (length >= sizeof small_) bytes_ = static_cast<char*>(malloc(length + 1));
        if (bytes_ == nullptr) return;
        size_ = langfunc::Utf8ToHost(bytes_of(text), length, reinterpret_cast<uint8_t*>(bytes_), length).size;
        bytes_[size_] = '\0';
    }
    ~HostText()
    {
        if (bytes_ != small_) free(bytes_);
    }
    HostText(const HostText&) = delete;
    HostText& operator=(const HostText&) = delete;

    bool converted() const { return bytes_ != nullptr; }
    const char* bytes() const { return bytes_; }
    size_t size() const { return size_; }

private:
    char small_[512];
    char* bytes_ = small_;
    size_t size_ = 0;
};

}  // namespace

size_t tervik_utf8_sort_key(unsigned long flags, const char* text, size_t length, unsigned char* key, size_t capacity)
{
    const HostText host(text, text_length(text, length));
    if (!host.converted()) return 0;
    // The key itself, not its export, which a call from here would reach
    // through the procedure linkage table.
    return langfunc::SortKey(static_cast<DWORD>(flags), bytes_of(host.bytes()), host.size(), key, capacity);
}

namespace {

using langfunc::collate::Byte;
using langfunc::collate::kPassed;
using langfunc::collate::kStopped;
using langfunc::collate::plain_step;

// A counted UTF-8 text, read a character at a time as its host bytes.
struct Reader {
    const uint8_t* at;
    const uint8_t* end;
};

__attribute__((noinline)) Byte next_wide_host_byte(Reader& text)
{
    const langfunc::Utf8Char c = langfunc::decode_utf8(text.at, static_cast<size_t>(text.end - text.at));
    text.at += c.length;
    const int byte = c.well_formed ? langfunc::host_byte_of(c.code_point) : -1;
    return byte < 0 ? langfunc::kHostDefaultByte : static_cast<Byte>(byte);
}

// The host byte of a character of one or two bytes (U+0000..U+07FF: ASCII,
// Latin, Greek, Cyrillic), or 0 at the end, and its length; -1 for any other
// character.  No character of two bytes has the byte 0, so an index entry of
// 0 means that it has none.
inline int short_host_byte(const uint8_t* at, const uint8_t* end, size_t& length)
{
    if (at == end) return length = 0, 0;
    const uint8_t first = at[0];
    if (first < 0x80) return length = 1, first;
    if (first < 0xC2 || first > 0xDF || end - at < 2 || (at[1] & 0xC0) != 0x80) return -1;
    const Byte byte = langfunc::CompiledReverseLookup.byte_index[(first & 0x1F) << 6 | (at[1] & 0x3F)];
    length = 2;
    return byte != 0 ? byte : langfunc::kHostDefaultByte;
}

// The host byte of the next character, 0 at the end: the end weighs as the
// zero byte that ends a zero-terminated string.
inline Byte next_host_byte(Reader& text)
{
    size_t length = 0;
    const int byte = short_host_byte(text.at, text.end, length);
    if (byte < 0) return next_wide_host_byte(text);
    text.at += length;
    return static_cast<Byte>(byte);
}

// The rests from where a full step is needed, converted and compared whole.
__attribute__((noinline)) int compare_rests(unsigned long flags, Reader a, Reader b)
{
    const HostText host1(reinterpret_cast<const char*>(a.at), static_cast<size_t>(a.end - a.at));
    const HostText host2(reinterpret_cast<const char*>(b.at), static_cast<size_t>(b.end - b.at));
    if (!host1.converted() || !host2.converted()) return 0;
    return tervik_compare_string(flags, host1.bytes(), TERVIK_TERMINATED, host2.bytes(), TERVIK_TERMINATED);
}

// A character at a time, from where compare_utf8 left off.
template <bool kFold, bool kWordSort>
__attribute__((noinline)) int compare_from(unsigned long flags, Reader a, Reader b)
{
    for (;;) {
        const Reader a_start = a, b_start = b;
        const Byte x = next_host_byte(a), y = next_host_byte(b);
        const int outcome = plain_step<kFold, kWordSort>(x, y);
        if (outcome == kPassed) continue;
        if (outcome != kStopped) return outcome;
        if ((x | y) == 0) return TERVIK_EQUAL;  // both ended
        return compare_rests(flags, a_start, b_start);
    }
}

// Most comparisons are decided without converting either text: the
// comparison's plain steps (collate/compare.h) pass two bytes of equal key
// that need no full step and leave it where it started, and decide it at
// two bytes of different key, neither a skipped sign.  So the texts are read
// a character at a time, each as its host byte, while the plain steps pass;
// only from where a full step is needed are the rests converted and compared
// whole.  This loop takes the characters of one or two bytes and calls
// nothing until it ends, so that the comparisons it decides need no stack.
template <bool kFold, bool kWordSort>
__attribute__((flatten)) int compare_utf8(unsigned long flags, Reader a, Reader b)
{
    for (;;) {
        size_t a_length = 0, b_length = 0;
        const int x = short_host_byte(a.at, a.end, a_length), y = short_host_byte(b.at, b.end, b_length);
        if ((x | y) < 0) break;
        const int outcome = plain_step<kFold, kWordSort>(static_cast<Byte>(x), static_cast<Byte>(y));
        if (outcome != kPassed) {
            if (outcome != kStopped) return outcome;
            break;
        }
        a.at += a_length;
        b.at += b_length;
    }
    return compare_from<kFold, kWordSort>(flags, a, b);
}

int compare_counted(unsigned long flags, Reader a, Reader b)
{
    const bool fold = (flags & TERVIK_IGNORECASE) != 0, word_sort = (flags & TERVIK_STRINGSORT) == 0;
    if (fold) return word_sort ? compare_utf8<true, true>(flags, a, b) : compare_utf8<true, false>(flags, a, b);
    return word_sort ? compare_utf8<false, true>(flags, a, b) : compare_utf8<false, false>(flags, a, b);
}

__attribute__((noinline)) int compare_measured(unsigned long flags, const char* text1, size_t length1,
                                               const char* text2, size_t length2)
{
    const Reader a = {bytes_of(text1), bytes_of(text1) + text_length(text1, length1)};
    const Reader b = {bytes_of(text2), bytes_of(text2) + text_length(text2, length2)};
    return compare_counted(flags, a, b);
}

}  // namespace

// As zero-terminated strings, whatever the lengths: the order of the keys, a
// total order, which counted comparisons in word sort are not.  Counted
// texts, a database's, go straight to the comparison.
int tervik_utf8_compare(unsigned long flags, const char* text1, size_t length1, const char* text2, size_t length2)
{
    if (length1 == TERVIK_TERMINATED || length2 == TERVIK_TERMINATED)
        return compare_measured(flags, text1, length1, text2, length2);
    const Reader a = {bytes_of(text1), bytes_of(text1) + length1}, b = {bytes_of(text2), bytes_of(text2) + length2};
    return compare_counted(flags, a, b);
}
