// ANSI/OEM translation over any strings and lengths.  Oracles: the result is
// always -1; only zero translates to zero; the string form stops at the
// source's zero byte and writes at most a terminator after the translated
// bytes; the buffer form translates exactly its length, zero bytes included;
// both forms agree byte for byte, and in place gives what a separate target
// gets.
#include <cstring>

#include "fuzz_input.h"
#include "langfunc.h"

using namespace tervik_fuzz;

namespace {

struct Direction {
    BOOL(LANGFUNC_STDCALL* string_form)
    (LPCSTR, LPSTR);
    BOOL(LANGFUNC_STDCALL* buffer_form)
    (LPCSTR, LPSTR, DWORD);
};
constexpr Direction kToOem{CharToOemA, CharToOemBuffA};
constexpr Direction kToAnsi{OemToCharA, OemToCharBuffA};

unsigned char translate(const Direction& d, unsigned char c)
{
    char in = char(c), out = 0;
    FUZZ_CHECK(d.buffer_form(&in, &out, 1) == -1);
    return uint8_t(out);
}

void check_string(const Direction& d, const uint8_t* payload, size_t n)
{
    CountedText<char> source(payload, n, CountKind::MinusOne, 0);
    const size_t length = source.length();
    Fenced<char> target(length);
    FUZZ_CHECK(d.string_form(source.data(), target.data()) == -1);
    for (size_t i = 0; i < length; ++i) {
        FUZZ_CHECK(uint8_t(target[i]) == translate(d, payload[i]));
        FUZZ_CHECK(target[i] != 0);
        FUZZ_CHECK(uint8_t(source.data()[i]) == payload[i]);  // the source is only read
    }
    // A terminating zero after the translated bytes is allowed, nothing more.
    FUZZ_CHECK(target[length] == 0 || target[length] == Fenced<char>::kPattern);
    FUZZ_CHECK(target.untouched_from(length + 1));

    Exact same(source.data(), length + 1);
    FUZZ_CHECK(d.string_form(same.chars(), same.chars()) == -1);
    FUZZ_CHECK(std::memcmp(same.chars(), target.data(), length) == 0 && same.chars()[length] == 0);
}

void check_buffer(const Direction& d, const uint8_t* payload, size_t n, uint32_t raw_length)
{
    const bool positive = int32_t(raw_length) > 0;
    const DWORD length = positive ? DWORD(raw_length % (n + 1)) : raw_length;
    const size_t count = positive ? length : 0;
    Exact source(payload, count);
    Fenced<char> target(count);
    FUZZ_CHECK(d.buffer_form(source.chars(), target.data(), length) == -1);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char c = payload[i];
        FUZZ_CHECK((target[i] == 0) == (c == 0));
        // Bytes below 0x80 are the same in both sets, but for three OEM
        // control positions that stand for ANSI symbols.
        if (c < 0x80 && (&d == &kToOem || (c != 0x0F && c != 0x14 && c != 0x15))) FUZZ_CHECK(uint8_t(target[i]) == c);
    }
    FUZZ_CHECK(target.untouched_from(count));

    Exact same(payload, count);
    FUZZ_CHECK(d.buffer_form(same.chars(), same.chars(), length) == -1);
    FUZZ_CHECK(count == 0 || std::memcmp(same.chars(), target.data(), count) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in(data, size);
    const Direction& d = in.flag() ? kToOem : kToAnsi;
    const uint32_t raw_length = in.u32();
    size_t n;
    const uint8_t* payload = in.rest(&n);
    check_string(d, payload, n);
    check_buffer(d, payload, n, raw_length);
    return 0;
}
