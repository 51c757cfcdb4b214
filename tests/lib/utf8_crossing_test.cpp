// UTF-8 to the host's bytes and back, through tervik.h: every code point
// against the UTF-16 conversions of the same library, the ill-formed
// sequences of the Unicode standard's examples of maximal subparts, every
// capacity of a few texts, and the strict form's offender.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tervik.h"

namespace {

std::string utf8(uint32_t c)
{
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | c >> 6);
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | c >> 12);
        s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | c >> 18);
        s += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

std::string to_host(const std::string& text)
{
    std::string out(TERVIK_HOST_SIZE(text.size()) + 1, '\xEE');
    const size_t size = tervik_utf8_to_host(text.data(), text.size(), &out[0], out.size());
    EXPECT_EQ(out[size], '\0');
    out.resize(size);
    return out;
}

std::string to_utf8(const std::string& host)
{
    std::string out(TERVIK_UTF8_SIZE(host.size()) + 1, '\xEE');
    const size_t size = tervik_host_to_utf8(host.data(), host.size(), &out[0], out.size());
    EXPECT_EQ(out[size], '\0');
    out.resize(size);
    return out;
}

// The byte WideCharToMultiByte gives a code unit, or '?' for none.
char byte_of_unit(tervik_wchar unit)
{
    char byte = 0;
    int used_default = 0;
    tervik_wide_char_to_multi_byte(1257, &unit, 1, &byte, 1, nullptr, &used_default);
    return byte;
}

TEST(Utf8Crossing, EveryScalarValueBecomesTheByteOfItsUtf16Unit)
{
    for (uint32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const char expected = c <= 0xFFFF ? byte_of_unit(static_cast<tervik_wchar>(c)) : '?';
        ASSERT_EQ(to_host(utf8(c)), std::string(1, expected)) << std::hex << c;
    }
}

TEST(Utf8Crossing, EveryByteBecomesTheUtf8OfItsUtf16UnitAndBack)
{
    std::string all;
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        tervik_wchar unit = 0;
        tervik_multi_byte_to_wide_char(1257, &byte, 1, &unit, 1);
        EXPECT_EQ(to_utf8(std::string(1, byte)), utf8(unit)) << b;
        all += byte;
    }
    EXPECT_EQ(to_host(to_utf8(all)), all);
}

// Each maximal subpart of an ill-formed sequence is one character without a
// byte: one '?' in the host's bytes.
TEST(Utf8Crossing, IllFormedSequencesCountOneDefaultByteForEachMaximalSubpart)
{
    const struct {
        const char* text;
        const char* host;
    } cases[] = {
        {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64", "a???b?c??d"},  // the standard's example
        {"\xC0\xAF", "??"},                                                      // C0, C1 begin no sequence
        {"\xC1\xBF", "??"},
        {"\xE0\x80\xAF", "???"},  // overlong: E0 takes A0..BF second
        {"\xE0\x9F\xBF", "???"},
        {"\xED\xA0\x80", "???"},  // a surrogate: ED takes 80..9F second
        {"\xED\xBF\xBF", "???"},
        {"\xF0\x80\x80\x80", "????"},  // overlong: F0 takes 90..BF second
        {"\xF4\x90\x80\x80", "????"},  // past U+10FFFF
        {"\xF5\x80\x80\x80", "????"},  // F5..FF begin no sequence
        {"\xF8\x88\x80\x80\x80", "?????"},
        {"\xFF\xFE", "??"},
        {"\xE1\x80", "?"},  // truncated at the end: one subpart
        {"\xF0\x9F\x98", "?"},
        {"\xE1\x80\x41", "?A"},  // truncated before another character
        {"\xF1\x80\x80\xC4\x85", "?\xE0"},
        {"\x80\x80\x80", "???"},  // stray continuation bytes, each by itself
        {"\xC4", "?"},
    };
    for (const auto& c : cases) EXPECT_EQ(to_host(c.text), c.host) << c.host;
}

// A sequence cut off by the end of the text, wherever the end falls in the
// 64-byte blocks that the fast path reads.
TEST(Utf8Crossing, ASequenceCutOffByTheEndIsOneDefaultByteAtEveryLength)
{
    for (size_t before = 0; before < 200; ++before) {
        const std::string ascii(before, 'a');
        for (const char* cut : {"\xC4", "\xCB", "\xE2\x80", "\xF0\x9F\x98"})
            ASSERT_EQ(to_host(ascii + cut), ascii + "?") << before << " " << cut;
        ASSERT_EQ(to_host(ascii + "\xC4\x85"), ascii + "\xE0") << before;
    }
}

// A counted text converts its zero bytes; a terminated one ends at the first.
TEST(Utf8Crossing, CountedTextsKeepTheirZeroBytes)
{
    const char text[] = "a\0\xC4\x85";
    char out[8];
    EXPECT_EQ(tervik_utf8_to_host(text, 4, out, sizeof out), 3u);
    EXPECT_EQ(std::string(out, 4), std::string("a\0\xE0\0", 4));
    EXPECT_EQ(tervik_utf8_to_host(text, TERVIK_TERMINATED, out, sizeof out), 1u);
    EXPECT_EQ(tervik_host_to_utf8("\xE0\0\xE0", 3, out, sizeof out), 5u);
    EXPECT_EQ(std::string(out, 6), std::string("\xC4\x85\0\xC4\x85\0", 6));
}

// A length of 0 reads nothing, whatever the address; a capacity of 0 stores
// nothing.
TEST(Utf8Crossing, EmptyTextsAndTargets)
{
    char out[2] = {'x', 'x'};
    EXPECT_EQ(tervik_utf8_to_host(nullptr, 0, nullptr, 0), 0u);
    EXPECT_EQ(tervik_host_to_utf8(nullptr, 0, out, 2), 0u);
    EXPECT_EQ(out[0], '\0');
    EXPECT_EQ(tervik_utf8_to_host("\xC4\x85z", TERVIK_TERMINATED, nullptr, 0), 2u);
    EXPECT_EQ(tervik_host_to_utf8("\xE0z", TERVIK_TERMINATED, nullptr, 0), 3u);
    tervik_utf8_error error = {9, 9};
    EXPECT_EQ(tervik_utf8_to_host_strict(nullptr, 0, nullptr, 0, &error), 0u);
    EXPECT_EQ(error.offset, 9u);
}

// The whole result cut to its longest beginning of whole characters (bytes,
// or UTF-8 characters) that fits in capacity - 1 bytes, then a zero; nothing
// stored past that.
void expect_every_capacity(size_t (*convert)(const char*, size_t, char*, size_t), const std::string& text,
                           const std::string& whole, bool utf8_result)
{
    for (size_t capacity = 0; capacity <= whole.size() + 2; ++capacity) {
        std::string out(capacity + 4, '\xEE');
        ASSERT_EQ(convert(text.data(), text.size(), capacity ? &out[0] : nullptr, capacity), whole.size());
        if (capacity == 0) {
            EXPECT_EQ(out, std::string(4, '\xEE'));
            continue;
        }
        size_t cut = std::min(capacity - 1, whole.size());
        while (utf8_result && cut > 0 && cut < whole.size() && (whole[cut] & 0xC0) == 0x80) --cut;
        EXPECT_EQ(out.substr(0, cut), whole.substr(0, cut)) << capacity;
        EXPECT_EQ(out[cut], '\0') << capacity;
        EXPECT_EQ(out.substr(cut + 1), std::string(out.size() - cut - 1, '\xEE')) << capacity;
    }
}

TEST(Utf8Crossing, EveryCapacityCutsAtTheEndOfACharacterAndTerminates)
{
    const std::vector<std::string> texts = {
        "\xE2\x80\x9E\xC5\xBD\xC4\x85sys jau skrenda \xC4\xAF \xC5\xA1iaur\xC4\x99\xE2\x80\x9C",
        "\xC4\x84\xC5\xBEuolas \xD0\x96\xF0\x9F\x98\x80 \xE1\x80 \x80!",
        "plain ASCII text, longer than one word of eight bytes",
    };
    for (const std::string& text : texts) {
        expect_every_capacity(tervik_utf8_to_host, text, to_host(text), false);
        const std::string host = to_host(text);
        expect_every_capacity(tervik_host_to_utf8, host, to_utf8(host), true);
    }
}

TEST(Utf8Crossing, TheStrictFormStopsAtTheFirstOffender)
{
    const struct {
        const char* text;
        size_t offset, length;
        const char* before;
    } cases[] = {
        {"\xC4\x84\xC5\xBEuolas", 0, 0, "\xC0\xFEuolas"},     // none: the whole text
        {"ab\xD0\x96\xD1\x91", 2, 2, "ab"},                   // U+0416 has no byte
        {"\xE2\x82\xAC\xE2\x82\xAD", 3, 3, "\x80"},           // U+20AC has one, U+20AD none
        {"x\xF0\x9F\x98\x80y", 1, 4, "x"},                    // past the BMP
        {"xy\xF0\x9F\x98", 2, 3, "xy"},                       // a subpart at the end
        {"a\xE0\x80\x80", 1, 1, "a"},                         // a subpart of one byte
        {"\xEF\xBF\xBD", 0, 3, ""},                           // U+FFFD itself has no byte
        {"0123456789abcdef\x80", 16, 1, "0123456789abcdef"},  // after whole words
    };
    for (const auto& c : cases) {
        const std::string text = c.text;
        char out[32];
        tervik_utf8_error error = {99, 99};
        const size_t result = tervik_utf8_to_host_strict(text.data(), text.size(), out, sizeof out, &error);
        EXPECT_EQ(std::string(out), c.before) << text;
        if (c.length == 0) {
            EXPECT_EQ(result, std::strlen(c.before)) << text;
            EXPECT_EQ(error.offset, 99u);
            continue;
        }
        EXPECT_EQ(result, TERVIK_INVALID) << text;
        EXPECT_EQ(error.offset, c.offset) << text;
        EXPECT_EQ(error.length, c.length) << text;
        EXPECT_EQ(tervik_utf8_to_host_strict(text.data(), text.size(), out, 2, nullptr), TERVIK_INVALID);
        EXPECT_EQ(std::string(out), std::string(c.before).substr(0, 1));
    }
}

}  // namespace
