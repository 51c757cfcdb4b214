// CharToOemA, OemToCharA and their buffer forms against the published tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "expected_charset.h"
#include "guarded_buffer.h"
#include "langfunc.h"

using tervik_test::Bytes;
using tervik_test::expected_from_oem;
using tervik_test::expected_to_oem;
using tervik_test::GuardedBuffer;

namespace {

using StringForm = decltype(&CharToOemA);
using BufferForm = decltype(&CharToOemBuffA);

// Runs the two translation directions through the same checks by pairing each one's string form
// and buffer form with its expected 256-byte table. The string forms stop at a zero byte and store
// it, while the buffer forms follow a count and treat zero as data, so the helpers and loops
// differ in how they handle zeros. Later tests cover translation in place, the memory bounds and
// what survives a round trip.
struct Direction {
    const char* name;
    StringForm string_form;
    BufferForm buffer_form;
    const Bytes& expected;
};

const Direction kDirections[] = {
    {"to OEM", CharToOemA, CharToOemBuffA, expected_to_oem()},
    {"from OEM", OemToCharA, OemToCharBuffA, expected_from_oem()},
};

// Appends byte by byte, so a 0x00 in the list becomes part of the string, where a C literal would
// be cut at it.
std::string bytes(std::initializer_list<int> list)
{
    std::string s;
    for (int c : list) s += static_cast<char>(c);
    return s;
}

// The result keeps the terminator as its last character, so callers compare with the expected text
// plus a zero. The source must hold no zero of its own, or the tail would stay 0x55. EXPECT is
// used because the fatal ASSERT macros need a function returning void.
std::string translated(StringForm form, const std::string& source)
{
    std::string out(source.size() + 1, '\x55');
    EXPECT_EQ(form(source.c_str(), out.data()), -1);
    return out;
}

TEST(OemTranslation, EveryByteThroughTheBufferForms)
{
    for (const auto& d : kDirections) {
        char source[256], target[256];
        for (int c = 0; c < 256; ++c) source[c] = static_cast<char>(c);
        EXPECT_EQ(d.buffer_form(source, target, 256), -1);
        for (int c = 0; c < 256; ++c)
            EXPECT_EQ(static_cast<uint8_t>(target[c]), d.expected[c]) << d.name << " " << std::hex << c;
    }
}

TEST(OemTranslation, EveryByteThroughTheStringForms)
{
    for (const auto& d : kDirections) {
        std::string source;
        // Starts at 1 because a zero would end the string, so the translation of byte c lands at
        // index c - 1.
        for (int c = 1; c < 256; ++c) source += static_cast<char>(c);
        const std::string out = translated(d.string_form, source);
        for (int c = 1; c < 256; ++c)
            EXPECT_EQ(static_cast<uint8_t>(out[c - 1]), d.expected[c]) << d.name << " " << std::hex << c;
    }
}

TEST(OemTranslation, PublishedStringCases)
{
    struct Case {
        StringForm form;
        std::string source, target;
    };
    // The mapping is not one-to-one: 0x15 and 0xA7 both become OEM 0x15, and 0x14 and 0xB6 both
    // become 0x14. The way back picks one of them, 0xA7 for 0x15 and 0xB6 for 0x14.
    const Case cases[] = {
        {CharToOemA, bytes({0xC0, 0xE0, 0xF0, 0xA8, 0xB8, 0xB9}), bytes({0x80, 0xA0, 0xE0, 0xF0, 0xF1, 0xFC})},
        {CharToOemA, bytes({0x80, 0x96, 0xB5, 0x93}), bytes({0x5F, 0x2D, 0xE7, 0x22})},
        {CharToOemA, bytes({0x0F, 0x14, 0x15, 0xA7, 0xB6}), bytes({0x0F, 0x14, 0x15, 0x15, 0x14})},
        {OemToCharA, bytes({0x80, 0xA0, 0xE0, 0xF0}), bytes({0xC0, 0xE0, 0xF0, 0xA8})},
        {OemToCharA, bytes({0xC9, 0xCD, 0xBB, 0xC4, 0xB3}), bytes({0xE3, 0x3D, 0xAC, 0x2D, 0xA6})},
        {OemToCharA, bytes({0x0F, 0x14, 0x15}), bytes({0xA4, 0xB6, 0xA7})},
        {CharToOemA, "", ""},
        {OemToCharA, "", ""},
    };
    for (const auto& c : cases) {
        // The destination starts as a non-zero pattern: the terminator must be stored.
        EXPECT_EQ(translated(c.form, c.source), c.target + '\0');
    }
}

TEST(OemTranslation, StringFormsTranslateInPlace)
{
    for (const auto& d : kDirections) {
        // The 0x7A behind the terminator must survive, which shows that translation ends at the
        // zero.
        char text[] = {static_cast<char>(0xC0), 0x41, static_cast<char>(0xB3), 0x00, 0x7A};
        EXPECT_EQ(d.string_form(text, text), -1);
        EXPECT_EQ(static_cast<uint8_t>(text[0]), d.expected[0xC0]) << d.name;
        EXPECT_EQ(static_cast<uint8_t>(text[1]), d.expected[0x41]) << d.name;
        EXPECT_EQ(static_cast<uint8_t>(text[2]), d.expected[0xB3]) << d.name;
        EXPECT_EQ(text[3], 0);
        EXPECT_EQ(text[4], 0x7A);
    }
}

TEST(OemTranslation, BufferFormsTranslateZerosAndExactlyTheCount)
{
    const std::string source = bytes({0x41, 0x00, 0xC0, 0x98});
    // Two bytes longer than the count of 4, so that a write beyond the count would replace one of
    // the trailing 0x55 bytes.
    std::string target(6, '\x55');
    EXPECT_EQ(CharToOemBuffA(source.data(), target.data(), 4), -1);
    EXPECT_EQ(target, bytes({0x41, 0x00, 0x80, 0x5F, 0x55, 0x55}));

    for (const auto& d : kDirections) {
        char text[] = {static_cast<char>(0xF0), 0x00, static_cast<char>(0xB0)};
        EXPECT_EQ(d.buffer_form(text, text, 3), -1);
        EXPECT_EQ(static_cast<uint8_t>(text[0]), d.expected[0xF0]) << d.name;
        EXPECT_EQ(text[1], 0);
        EXPECT_EQ(static_cast<uint8_t>(text[2]), d.expected[0xB0]) << d.name;
    }
}

// Source and destination end at a no-access page; a zero or negative count
// gets addresses inside that page.
TEST(OemTranslation, NothingIsTouchedPastTheCountOrTheTerminator)
{
    for (const auto& d : kDirections) {
        for (std::size_t n = 1; n <= 40; ++n) {
            GuardedBuffer source(n), target(n);
            std::memset(source.data(), 0xE5, n);
            EXPECT_EQ(d.buffer_form(source.data(), target.data(), static_cast<DWORD>(n)), -1);
            EXPECT_EQ(target.bytes()[n - 1], d.expected[0xE5]) << d.name << " " << n;

            // The same buffers now serve the string form; at n = 1 this leaves an empty string,
            // and only the terminator is copied.
            source.data()[n - 1] = 0;  // n - 1 bytes and the terminator
            EXPECT_EQ(d.string_form(source.data(), target.data()), -1);
            EXPECT_EQ(target.bytes()[n - 1], 0) << d.name << " " << n;
        }
        GuardedBuffer nothing(0);
        // Read as signed 32-bit numbers, the last two are -1 and the lowest value. A loop that
        // took them as unsigned would touch the no-access page at once; the call must still return
        // -1.
        for (DWORD length : {0ul, 0xFFFFFFFFul, 0x80000000ul})
            EXPECT_EQ(d.buffer_form(nothing.data(), nothing.data(), static_cast<DWORD>(length)), -1) << d.name;
    }
}

TEST(OemTranslation, RoundTripsOfTheSharedCharacters)
{
    const auto& to = expected_to_oem();
    const auto& from = expected_from_oem();
    for (int c = 0; c < 256; ++c) {
        char a = static_cast<char>(c), o = 0, back = 0;
        CharToOemBuffA(&a, &o, 1);
        OemToCharBuffA(&o, &back, 1);
        EXPECT_EQ(static_cast<uint8_t>(back), from[to[c]]) << std::hex << c;
        // A nonzero byte that became zero would cut a translated string short.
        if (c != 0) {
            EXPECT_NE(o, 0) << std::hex << c;
        }
    }
    // Only the three control bytes change: 0x15 stays 0x15 in OEM and comes back as 0xA7. The
    // other seven return as they were.
    const std::string ansi = bytes({0x0F, 0x14, 0x15, 0xA6, 0xA7, 0xAC, 0xB6, 0xC0, 0xFF, 0xA8});
    std::string oem(ansi.size(), 0), back(ansi.size(), 0);
    CharToOemBuffA(ansi.data(), oem.data(), static_cast<DWORD>(ansi.size()));
    OemToCharBuffA(oem.data(), back.data(), static_cast<DWORD>(ansi.size()));
    EXPECT_EQ(back, bytes({0xA4, 0xB6, 0xA7, 0xA6, 0xA7, 0xAC, 0xB6, 0xC0, 0xFF, 0xA8}));

    // In the other direction 0x0F is the one that changes: it becomes 0xA4, whose OEM byte is
    // 0xFD.
    const std::string oem_in = bytes({0x0F, 0xB3, 0xBF, 0x80, 0xEF, 0xF0});
    std::string ansi_out(oem_in.size(), 0), oem_back(oem_in.size(), 0);
    OemToCharBuffA(oem_in.data(), ansi_out.data(), static_cast<DWORD>(oem_in.size()));
    CharToOemBuffA(ansi_out.data(), oem_back.data(), static_cast<DWORD>(oem_in.size()));
    EXPECT_EQ(oem_back, bytes({0xFD, 0xB3, 0xBF, 0x80, 0xEF, 0xF0}));
}

}  // namespace
