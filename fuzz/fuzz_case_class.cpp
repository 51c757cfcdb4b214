// Case mapping and letter classes over any bytes, strings and lengths.
// Oracles: the truth values are 0 or -1; a byte is upper case exactly when it
// is a letter that upper-casing leaves alone (lower case likewise); mapping
// is idempotent, the two mappings are inverse on letters and leave every
// other byte alone; the string and buffer forms agree with the character
// form byte for byte, stop where they must and return what they must.
#include <initializer_list>

#include "fuzz_input.h"
#include "langfunc.h"

using namespace tervik_fuzz;

namespace {

// The character form: any value below 0x100 is a character, not an address.
unsigned char upper(unsigned char c) { return uint8_t(reinterpret_cast<uintptr_t>(CharUpperA(reinterpret_cast<LPSTR>(uintptr_t(c))))); }
unsigned char lower(unsigned char c) { return uint8_t(reinterpret_cast<uintptr_t>(CharLowerA(reinterpret_cast<LPSTR>(uintptr_t(c))))); }

void check_character(unsigned char c)
{
    for (auto map : {CharUpperA, CharLowerA}) {
        const uintptr_t result = reinterpret_cast<uintptr_t>(map(reinterpret_cast<LPSTR>(uintptr_t(c))));
        FUZZ_CHECK(result <= 0xFF);
    }
    const BOOL alpha = IsCharAlphaA(CHAR(c)), is_upper = IsCharUpperA(CHAR(c)), is_lower = IsCharLowerA(CHAR(c));
    FUZZ_CHECK(alpha == 0 || alpha == -1);
    FUZZ_CHECK(is_upper == 0 || is_upper == -1);
    FUZZ_CHECK(is_lower == 0 || is_lower == -1);
    FUZZ_CHECK(!(is_upper && is_lower));

    const unsigned char u = upper(c), l = lower(c);
    FUZZ_CHECK(upper(u) == u && lower(l) == l);
    FUZZ_CHECK(is_upper == (alpha && u == c ? -1 : 0));
    FUZZ_CHECK(is_lower == (alpha && l == c ? -1 : 0));
    if (!alpha) {
        FUZZ_CHECK(u == c && l == c);
        return;
    }
    // Every letter has its partner: exactly one of the mappings changes it,
    // and the other one brings it back.
    FUZZ_CHECK((u == c) != (l == c));
    FUZZ_CHECK(lower(u) == l || u == c);
    if (is_upper) FUZZ_CHECK(upper(l) == c && IsCharLowerA(CHAR(l)) == -1);
    if (is_lower) FUZZ_CHECK(lower(u) == c && IsCharUpperA(CHAR(u)) == -1);
    FUZZ_CHECK(c == 0 || (u != 0 && l != 0));
}

// The string form, in place, up to the first zero byte.
void check_string(const uint8_t* payload, size_t n, bool to_upper)
{
    CountedText<char> text(payload, n, CountKind::MinusOne, 0);
    char* s = text.data();
    if (reinterpret_cast<uintptr_t>(s) <= 0xFF) return;  // would be read as a character
    LPSTR result = to_upper ? CharUpperA(s) : CharLowerA(s);
    FUZZ_CHECK(result == s);
    for (size_t i = 0; i < text.length(); ++i) {
        const unsigned char c = payload[i];
        FUZZ_CHECK(uint8_t(s[i]) == (to_upper ? upper(c) : lower(c)));
    }
    FUZZ_CHECK(s[text.length()] == 0);
}

// The buffer form: exactly `length` bytes when positive, nothing otherwise;
// the length comes back as passed.
void check_buffer(const uint8_t* payload, size_t n, uint32_t raw_length, bool to_upper)
{
    const bool positive = int32_t(raw_length) > 0;
    const DWORD length = positive ? DWORD(raw_length % (n + 1)) : raw_length;
    Exact buffer(payload, positive ? length : 0);
    const DWORD result = to_upper ? CharUpperBuffA(buffer.chars(), length) : CharLowerBuffA(buffer.chars(), length);
    FUZZ_CHECK(result == length);
    for (size_t i = 0; positive && i < length; ++i)
        FUZZ_CHECK(buffer.bytes()[i] == (to_upper ? upper(payload[i]) : lower(payload[i])));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in(data, size);
    const bool to_upper = in.flag();
    const uint32_t raw_length = in.u32();
    size_t n;
    const uint8_t* payload = in.rest(&n);
    for (size_t i = 0; i < n && i < 16; ++i) check_character(payload[i]);
    check_string(payload, n, to_upper);
    check_buffer(payload, n, raw_length, to_upper);
    return 0;
}
