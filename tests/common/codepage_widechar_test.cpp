// WideCharToMultiByte: the code page test, the count rules, the default byte
// and the used-default flag, and the bounds of what it reads and writes.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "guarded_buffer.h"
#include "expected_code_page.h"
#include "langfunc.h"

using tervik_test::GuardedBuffer;

namespace {

// Targets are filled with this before a call, so a byte that still holds it afterwards was not
// written. No row of kCases expects it as output.
constexpr char kUntouched = 0x55;
// Differs from both values the function stores, 0 and -1, so an unwritten flag can be told from a
// written one.
constexpr BOOL kFlagUntouched = 0x55555555;
const char kStar[] = "*";
const char kZero[] = "";

// One call and all it must leave behind: result is the return value, stored the bytes at the start
// of the target, used the flag. When only counting, result can be 3 while stored is empty.
struct Case {
    const char* name;
    std::vector<WCHAR> source;
    int source_count;
    int capacity;  // the target holds 10 bytes; 0 passes a null target
    const char* default_char;
    int result;
    std::string stored;
    BOOL used;
};

// A target that is too small gives the number of bytes stored, not 0: three units into capacity 2
// give 2. The rows with a refused count return 0 and still expect the flag set to 0. Strings with
// a zero inside are built with an explicit length, since a plain literal would end at that zero.
const Case kCases[] = {
    {"terminated", {0x0041, 0x0104, 0x0000}, -1, 10, nullptr, 3, std::string("A\xC0\0", 3), 0},
    {"terminated, counting only", {0x0041, 0x0104, 0x0000}, -1, 0, nullptr, 3, "", 0},
    {"terminated, target too small", {0x0041, 0x0104, 0x0000}, -1, 2, nullptr, 2, "A\xC0", 0},
    {"only a terminator", {0x0000}, -1, 10, nullptr, 1, std::string(1, '\0'), 0},
    {"no byte, default given", {0x0410}, 1, 10, kStar, 1, "*", -1},
    {"no byte, null default", {0x0410}, 1, 10, nullptr, 1, "?", -1},
    {"no byte, zero default", {0x0410}, 1, 10, kZero, 1, std::string(1, '\0'), -1},
    {"no byte, counting only searches nothing", {0x0410}, 1, 0, kStar, 1, "", 0},
    {"terminated, counting only searches nothing", {0x0410, 0x0000}, -1, 0, kStar, 2, "", 0},
    {"the flag covers only what was converted", {0x0041, 0x0410}, 2, 1, kStar, 1, "A", 0},
    {"surrogate pair: two units without a byte", {0xD83D, 0xDE00}, 2, 10, nullptr, 2, "??", -1},
    {"counted, zero inside", {0x0041, 0x0000, 0x0042}, 3, 10, nullptr, 3, std::string("A\0B", 3), 0},
    {"the completed units", {0x20AC, 0x0081, 0xF8FC, 0xF8FD, 0x02D9}, 5, 10, nullptr, 5, "\x80\x81\xA1\xA5\xFF", 0},
    {"U+0080 has no byte", {0x0080}, 1, 10, nullptr, 1, "?", -1},
    {"source count 0", {0x0410}, 0, 10, kStar, 0, "", 0},
    {"source count -2", {0x0410}, -2, 10, kStar, 0, "", 0},
    {"source count INT_MIN", {0x0410}, INT_MIN, 10, kStar, 0, "", 0},
    {"capacity -1", {0x0410}, 1, -1, kStar, 0, "", 0},
    {"capacity -1, terminated", {0x0410, 0x0000}, -1, -1, kStar, 0, "", 0},
};

TEST(WideCharToMultiByte, CountRulesDefaultByteAndFlag)
{
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        char target[10];
        std::memset(target, kUntouched, sizeof target);
        // Capacity 0 asks for the count alone, so the target is null; the array is still checked
        // below and must keep its filling.
        char* out = c.capacity == 0 ? nullptr : target;
        BOOL used = kFlagUntouched;
        EXPECT_EQ(WideCharToMultiByte(1257, 0, c.source.data(), c.source_count, out, c.capacity, c.default_char, &used),
                  c.result);
        EXPECT_EQ(used, c.used);
        // All ten bytes are checked: with three stored, bytes 3 to 9 must still hold the filling.
        for (size_t i = 0; i < 10; ++i)
            EXPECT_EQ(target[i], i < c.stored.size() ? c.stored[i] : kUntouched) << i;
        // Without a flag to write, the same conversion.
        std::memset(target, kUntouched, sizeof target);
        // This call passes code page 0 where the first passed 1257, so each row also holds the two
        // to the same result.
        EXPECT_EQ(WideCharToMultiByte(0, 0, c.source.data(), c.source_count, out, c.capacity, c.default_char, nullptr),
                  c.result);
        EXPECT_EQ(std::string(target, c.stored.size()), c.stored);
    }
}

TEST(WideCharToMultiByte, OnlyTheModuleCodePageAndZeroAreAccepted)
{
    // One unit with a byte, one without and the terminator: an accepted page must return 3, store
    // the default byte and set the flag.
    const WCHAR source[] = {0x0041, 0x0410, 0x0000};
    for (UINT code_page : tervik_test::kAcceptedCodePages) {
        char target[4] = {};
        BOOL used = kFlagUntouched;
        EXPECT_EQ(WideCharToMultiByte(code_page, 0, source, -1, target, 4, nullptr, &used), 3) << code_page;
        EXPECT_EQ(std::string(target, 3), std::string("A?\0", 3));
        EXPECT_EQ(used, -1);
    }
    // A refused code page returns 0 before anything is stored, the flag included, unlike a refused
    // count, which sets the flag to 0.
    for (UINT code_page : tervik_test::kRefusedCodePages) {
        char target[4] = {kUntouched, kUntouched, kUntouched, kUntouched};
        BOOL used = kFlagUntouched;
        EXPECT_EQ(WideCharToMultiByte(code_page, 0, source, -1, target, 4, kStar, &used), 0) << code_page;
        // Counting needs no table lookup, but the code page must be refused here as well.
        EXPECT_EQ(WideCharToMultiByte(code_page, 0, source, -1, nullptr, 0, kStar, &used), 0) << code_page;
        EXPECT_EQ(target[0], kUntouched) << code_page;
        EXPECT_EQ(used, kFlagUntouched) << code_page;
    }
}

TEST(WideCharToMultiByte, FlagsAreIgnored)
{
    const WCHAR source[] = {0x0104, 0x0410, 0x017E, 0x007A, 0x0000};
    char plain[5] = {};
    // The conversion with flags 0 is the yardstick; each flag value below must give the same five
    // bytes.
    ASSERT_EQ(WideCharToMultiByte(0, 0, source, -1, plain, 5, nullptr, nullptr), 5);
    for (DWORD flags : {0x200u, 0x400u, 0x80u, 0x40u, 0x80000000u, 0xFFFFFFFFu}) {
        char target[5] = {};
        // Starts at 0 because U+0410 has no byte, so only a store by the call can make it -1.
        BOOL used = 0;
        EXPECT_EQ(WideCharToMultiByte(0, flags, source, -1, target, 5, nullptr, &used), 5) << flags;
        EXPECT_EQ(std::memcmp(target, plain, sizeof plain), 0) << flags;
        EXPECT_EQ(used, -1);
    }
}

// Sources that end at an inaccessible page (a terminated one with its zero as
// the last readable unit, a counted one with no zero), targets of exactly the
// size written, and a default byte that is the last readable byte.  The
// long ones span two or three pages, so that the zero lies at every place
// near a page's start.
TEST(WideCharToMultiByte, ReadsAndWritesNothingPastTheCountsOrTheTerminator)
{
    // The default is read as a single byte, not as a string, so no zero needs to follow it.
    GuardedBuffer default_char(1);
    default_char.data()[0] = '#';
    std::vector<int> lengths;
    for (int length = 0; length <= 70; ++length) lengths.push_back(length);
    // With 4096-byte pages a page holds 2048 units: length 2047 and its zero fill one exactly, and
    // 2048 spills into a second. Length 4200 takes three.
    for (int length = 2040; length <= 2112; ++length) lengths.push_back(length);
    lengths.push_back(4200);
    for (int length : lengths) {
        SCOPED_TRACE(length);
        std::vector<WCHAR> text(length + 1, 0);
        // The test for 5 comes first, so multiples of 15 are units without a byte too. The text
        // starts U+0400, b, c, U+0104, e, which must become #, b, c, 0xC0, e.
        for (int i = 0; i < length; ++i)
            text[i] = static_cast<WCHAR>(i % 5 == 0 ? 0x0400 + i : i % 3 == 0 ? 0x0104
                                                                              : 'a' + i % 26);
        std::string expected;
        for (int i = 0; i < length; ++i) expected += i % 5 == 0 ? '#' : i % 3 == 0 ? '\xC0'
                                                                                   : static_cast<char>('a' + i % 26);
        // Index 0 is a multiple of 5, so every text that isn't empty begins with a unit without a
        // byte.
        const BOOL want_used = length > 0 ? -1 : 0;

        GuardedBuffer terminated(sizeof(WCHAR) * (length + 1));
        auto* source = reinterpret_cast<WCHAR*>(terminated.fill(text.data(), sizeof(WCHAR) * (length + 1)));
        GuardedBuffer out(length + 1);
        BOOL used = kFlagUntouched;
        ASSERT_EQ(WideCharToMultiByte(0, 0, source, -1, out.data(), length + 1, default_char.data(), &used), length + 1);
        EXPECT_EQ(std::string(out.data(), length), expected);
        EXPECT_EQ(out.data()[length], 0);
        EXPECT_EQ(used, want_used);
        ASSERT_EQ(WideCharToMultiByte(0, 0, source, -1, nullptr, 0, nullptr, nullptr), length + 1);
        // The capacity exceeds the need by 199 bytes, which must keep their filling: the
        // terminator ends the conversion, not the capacity.
        std::vector<char> roomy(length + 200, '\x5A');  // a target with room past the zero
        ASSERT_EQ(WideCharToMultiByte(0, 0, source, -1, roomy.data(), length + 200, default_char.data(), nullptr),
                  length + 1);
        EXPECT_EQ(std::string(roomy.data(), length), expected);
        EXPECT_EQ(roomy[length], 0);
        EXPECT_EQ(std::string(roomy.data() + length + 1, 199), std::string(199, '\x5A'));
        // The steps below need at least one unit, as a capacity of 0 would only count.
        if (length == 0) continue;
        std::vector<int> capacities;
        // Capacities stop at length, so the zero never fits and the result is the capacity itself.
        // Long texts try only 1 to 3, multiples of 61 and the last 67 values; 61 is odd, so its
        // multiples fall at changing places within 16-byte blocks.
        for (int capacity = 1; capacity <= length; ++capacity)
            if (length <= 70 || capacity <= 3 || capacity % 61 == 0 || length - capacity <= 66) capacities.push_back(capacity);
        for (int capacity : capacities) {
            // Holds exactly the capacity, so one byte stored too many hits the guard.
            GuardedBuffer part(capacity);
            ASSERT_EQ(WideCharToMultiByte(0, 0, source, -1, part.data(), capacity, default_char.data(), nullptr),
                      capacity);
            ASSERT_EQ(std::string(part.data(), capacity), expected.substr(0, capacity));
        }

        // No zero follows the text here, so a search for a terminator would run off the end; the
        // count alone must bound the reading.
        GuardedBuffer counted(sizeof(WCHAR) * length);
        source = reinterpret_cast<WCHAR*>(counted.fill(text.data(), sizeof(WCHAR) * length));
        GuardedBuffer exact(length);
        ASSERT_EQ(WideCharToMultiByte(0, 0, source, length, exact.data(), length, default_char.data(), &used), length);
        EXPECT_EQ(std::string(exact.data(), length), expected);
        EXPECT_EQ(used, want_used);
    }
}

}  // namespace
