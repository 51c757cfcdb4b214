// MultiByteToWideChar: the code page test, the count rules and the bounds of
// what it reads and writes.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "guarded_buffer.h"
#include "expected_code_page.h"
#include "langfunc.h"

using tervik_test::GuardedBuffer;

namespace {

// Fills a target before the call; no expected unit has this value, so a unit that still holds it
// was not written.
constexpr WCHAR kUntouched = 0x5555;

// One call and its outcome: result is the return value, and stored lists the units written from
// the start of the target. Every unit after those must still be kUntouched, so an empty stored
// also asserts that nothing was written.
struct Case {
    const char* name;
    const char* source;
    int source_count;
    int capacity;  // the target holds 10 units; 0 passes a null target
    int result;
    std::vector<WCHAR> stored;
};

// Source count -1 converts up to and including the terminator, so "A\xC0" gives 3 units; a count
// above 0 converts exactly that many bytes, zeros included, and adds no terminator. A target that
// is too small is filled and its capacity returned (3 units into 2 gives 2), where the Windows
// function of the same name returns 0. Other negative counts and negative capacities give 0.
const Case kCases[] = {
    {"terminated", "A\xC0", -1, 10, 3, {0x0041, 0x0104, 0x0000}},
    {"terminated, counting only", "A\xC0", -1, 0, 3, {}},
    {"terminated, target too small", "A\xC0", -1, 2, 2, {0x0041, 0x0104}},
    {"terminated, room for the text only", "A\xC0", -1, 1, 1, {0x0041}},
    {"only a terminator", "", -1, 10, 1, {0x0000}},
    {"counted, zero inside", "A\0B", 3, 10, 3, {0x0041, 0x0000, 0x0042}},
    {"counted, no terminator added", "AB", 2, 10, 2, {0x0041, 0x0042}},
    {"counted, counting only", "A\0B", 3, 0, 3, {}},
    {"counted, target too small", "ABC", 3, 2, 2, {0x0041, 0x0042}},
    {"source count 0", "AB", 0, 10, 0, {}},
    {"source count -2", "AB", -2, 10, 0, {}},
    {"source count INT_MIN", "AB", INT_MIN, 10, 0, {}},
    {"capacity -1", "AB", 2, -1, 0, {}},
    {"capacity -1, terminated", "AB", -1, -1, 0, {}},
    {"capacity INT_MIN", "AB", -1, INT_MIN, 0, {}},
    {"the completed bytes", "\x80\x81\xA1\xA5\xFF", 5, 10, 5, {0x20AC, 0x0081, 0xF8FC, 0xF8FD, 0x02D9}},
};

TEST(MultiByteToWideChar, CountRules)
{
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        WCHAR target[10];
        for (auto& u : target) u = kUntouched;
        // Only capacity 0 gets a null target. Negative capacities get the real array, so a stray
        // write would show up in the loop below.
        WCHAR* out = c.capacity == 0 ? nullptr : target;
        EXPECT_EQ(MultiByteToWideChar(1257, 0, c.source, c.source_count, out, c.capacity), c.result);
        for (size_t i = 0; i < 10; ++i)
            EXPECT_EQ(target[i], i < c.stored.size() ? c.stored[i] : kUntouched) << i;
    }
}

TEST(MultiByteToWideChar, OnlyTheModuleCodePageAndZeroAreAccepted)
{
    const char source[] = "A\xC0";
    for (UINT code_page : tervik_test::kAcceptedCodePages) {
        WCHAR target[4] = {};
        EXPECT_EQ(MultiByteToWideChar(code_page, 0, source, -1, target, 4), 3) << code_page;
        EXPECT_EQ(target[1], 0x0104);
    }
    for (UINT code_page : tervik_test::kRefusedCodePages) {
        WCHAR target[4] = {kUntouched, kUntouched, kUntouched, kUntouched};
        EXPECT_EQ(MultiByteToWideChar(code_page, 0, source, -1, target, 4), 0) << code_page;
        // The refusal must come before the counting as well: a null target with capacity 0 may not
        // get a length for such a code page.
        EXPECT_EQ(MultiByteToWideChar(code_page, 0, source, -1, nullptr, 0), 0) << code_page;
        EXPECT_EQ(target[0], kUntouched) << code_page;
    }
}

// Converts the same text once with flags 0 and then with single bits, the top bit and all bits
// set; count and units must match the first result each time. 0x8 is MB_ERR_INVALID_CHARS in
// Windows.
TEST(MultiByteToWideChar, FlagsAreIgnored)
{
    const char source[] = "\xC0\x9F\xE0z";
    WCHAR plain[5] = {};
    // Four bytes and the terminator make 5. The later comparisons rest on this result, so a
    // failure ends the test here.
    ASSERT_EQ(MultiByteToWideChar(0, 0, source, -1, plain, 5), 5);
    for (DWORD flags : {0x1u, 0x2u, 0x4u, 0x8u, 0x80000000u, 0xFFFFFFFFu}) {
        WCHAR target[5] = {};
        EXPECT_EQ(MultiByteToWideChar(0, flags, source, -1, target, 5), 5) << flags;
        EXPECT_EQ(std::memcmp(target, plain, sizeof plain), 0) << flags;
    }
}

// Sources that end at an inaccessible page: a terminated one with its zero
// as the last readable byte, a counted one with no zero at all; targets of
// exactly the size written.  Any read or write past them faults.
TEST(MultiByteToWideChar, ReadsAndWritesNothingPastTheCountsOrTheTerminator)
{
    for (int length = 0; length <= 70; ++length) {
        SCOPED_TRACE(length);
        std::vector<char> text(length + 1, 0);
        // No byte made here is zero (index 3 gives 0xC3, index 4 gives 'e'), so the only
        // terminator is the last element and a conversion cannot stop early.
        for (int i = 0; i < length; ++i) text[i] = static_cast<char>(i % 3 == 0 ? 0xC0 + i % 32 : 'a' + i % 26);

        GuardedBuffer terminated(length + 1);
        terminated.fill(text.data(), length + 1);
        GuardedBuffer out(sizeof(WCHAR) * (length + 1));
        auto* units = reinterpret_cast<WCHAR*>(out.data());
        ASSERT_EQ(MultiByteToWideChar(0, 0, terminated.data(), -1, units, length + 1), length + 1);
        EXPECT_EQ(units[length], 0);
        // Counting alone must find the terminator without reading beyond it, just as the
        // conversion does.
        ASSERT_EQ(MultiByteToWideChar(0, 0, terminated.data(), -1, nullptr, 0), length + 1);
        // Room for part of the text only: filled to the capacity.
        for (int capacity = 1; capacity <= length; ++capacity) {
            // Sized for exactly capacity units, so storing one more, such as a terminator after
            // the cut text, would fault.
            GuardedBuffer part(sizeof(WCHAR) * capacity);
            auto* part_units = reinterpret_cast<WCHAR*>(part.data());
            ASSERT_EQ(MultiByteToWideChar(0, 0, terminated.data(), -1, part_units, capacity), capacity);
            // The last unit that fits must be the one the full conversion stored at that index, so
            // the cut changes nothing before it.
            ASSERT_EQ(part_units[capacity - 1], units[capacity - 1]) << capacity;
        }

        // A source count of 0 is a case of its own, covered by CountRules.
        if (length == 0) continue;
        GuardedBuffer counted(length);
        counted.fill(text.data(), length);
        GuardedBuffer exact(sizeof(WCHAR) * length);
        auto* exact_units = reinterpret_cast<WCHAR*>(exact.data());
        ASSERT_EQ(MultiByteToWideChar(0, 0, counted.data(), length, exact_units, length), length);
        // The terminated conversion of the same text serves as the reference, so both ways of
        // giving the length must agree unit by unit.
        for (int i = 0; i < length; ++i) ASSERT_EQ(exact_units[i], units[i]) << i;
    }
}

}  // namespace
