// GetLocaleInfoA: every entry byte for byte, the locale and type tests, and
// the buffer rules (size query, cut copies, nothing past what was allowed).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "expected_locale.h"
#include "guarded_buffer.h"
#include "langfunc.h"

using tervik_test::GuardedBuffer;
using tervik_test::kLocaleEntries;

namespace {

// The returned text keeps its terminator, because the count from GetLocaleInfoA includes it.
// Expected strings therefore carry an explicit length: ten letters of "Lithuanian" plus the zero
// make 11. A refused call gives an empty string.
std::string query(LCID locale, LCTYPE type)
{
    char buffer[64];
    std::memset(buffer, 0x55, sizeof buffer);
    const int n = GetLocaleInfoA(locale, type, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, n) : std::string();
}

TEST(GetLocaleInfoA, EveryEntryByteForByteWithItsSize)
{
    for (const auto& e : kLocaleEntries) {
        SCOPED_TRACE(e.name());
        EXPECT_EQ(GetLocaleInfoA(TERVIK_LANGID, e.type, nullptr, 0), e.size);
        // Exactly sized buffer ending at a guard page: the terminator is the
        // last byte that may be written.
        GuardedBuffer out(e.size);
        std::memset(out.data(), 0x55, e.size);
        ASSERT_EQ(GetLocaleInfoA(TERVIK_LANGID, e.type, out.data(), e.size), e.size);
        EXPECT_EQ(std::memcmp(out.data(), e.value, e.size), 0);
    }
}

TEST(GetLocaleInfoA, OnlyThePrimaryLanguageOfTheLocaleIsTested)
{
    // The primary language is the low ten bits: 0x0827 and 0xFFFFFC27 both reduce to 0x27, while
    // 0x0426 below reduces to 0x26 and is refused.
    for (LCID locale : {0x0427u, 0x0827u, 0x0027u, 0x00010427u, 0xFFFFFC27u})
        EXPECT_EQ(query(locale, 0x02), std::string("Lithuanian", 11)) << std::hex << locale;
    for (LCID locale : {0x0400u, 0x0800u, 0u, 0x0409u, 0x0419u, 0x0426u, 0xFFFFFFFFu}) {
        for (const auto& e : kLocaleEntries)
            ASSERT_EQ(GetLocaleInfoA(locale, e.type, nullptr, 0), 0) << std::hex << locale;
    }
}

TEST(GetLocaleInfoA, Bit31OfTheTypeIsIgnoredAndNoOtherBit)
{
    EXPECT_EQ(query(TERVIK_LANGID, 0x80000002), query(TERVIK_LANGID, 0x02));
    EXPECT_EQ(query(TERVIK_LANGID, 0x80001004), std::string("1257", 5));
    for (LCTYPE type : {0x40000002u, 0x20000002u, 0x20001004u, 0x00010002u})
        EXPECT_EQ(GetLocaleInfoA(TERVIK_LANGID, type, nullptr, 0), 0) << std::hex << type;
}

TEST(GetLocaleInfoA, TypesOutsideBothRunsGiveZeroAndWriteNothing)
{
    // Clearing bit 31 turns 0xFFFFFFFF into 0x7FFFFFFF, which is still outside both runs.
    for (LCTYPE type : {0x0u, 0x5Bu, 0x5Cu, 0xFFFu, 0x1000u, 0x1015u, 0x2004u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        char buffer[8];
        std::memset(buffer, 0x55, sizeof buffer);
        EXPECT_EQ(GetLocaleInfoA(TERVIK_LANGID, type, buffer, sizeof buffer), 0) << std::hex << type;
        EXPECT_EQ(buffer[0], 0x55);
    }
}

TEST(GetLocaleInfoA, ZeroOrNegativeCapacityOnlyAsksTheSize)
{
    // The null address shows that no capacity below 1 leads to a write; the 11 includes the
    // terminator.
    for (int capacity : {0, -1, -2, INT32_MIN})
        EXPECT_EQ(GetLocaleInfoA(TERVIK_LANGID, 0x02, nullptr, capacity), 11) << capacity;
}

TEST(GetLocaleInfoA, ASmallBufferGetsExactlyItsCapacityWithoutTerminator)
{
    // Capacity 10 holds every letter but not the zero. The result equals the capacity, as it also
    // does for an exact fit of 11, so a caller can't detect a cut copy from it alone.
    for (int capacity = 1; capacity < 11; ++capacity) {
        GuardedBuffer out(capacity);
        ASSERT_EQ(GetLocaleInfoA(TERVIK_LANGID, 0x02, out.data(), capacity), capacity);
        EXPECT_EQ(std::memcmp(out.data(), "Lithuanian", capacity), 0);
    }
    char buffer[8];
    std::memset(buffer, 0x55, sizeof buffer);
    EXPECT_EQ(GetLocaleInfoA(TERVIK_LANGID, 0x02, buffer, 4), 4);
    EXPECT_EQ(std::memcmp(buffer, "Lith", 4), 0);
    EXPECT_EQ(buffer[4], 0x55);
}

TEST(GetLocaleInfoA, ALargeBufferIsWrittenOnlyUpToTheTerminator)
{
    char buffer[64];
    std::memset(buffer, 0x55, sizeof buffer);
    // The calls share one buffer, so their order matters: the 0x07 left here lets the next call
    // prove that it writes its single zero at buffer[0].
    EXPECT_EQ(GetLocaleInfoA(TERVIK_LANGID, 0x58, buffer, 8), 2);
    EXPECT_EQ(buffer[0], 0x07);
    EXPECT_EQ(buffer[1], 0x00);
    EXPECT_EQ(buffer[2], 0x55);
    EXPECT_EQ(GetLocaleInfoA(TERVIK_LANGID, 0x28, buffer, 8), 1);
    EXPECT_EQ(buffer[0], 0x00);
    EXPECT_EQ(buffer[1], 0x00);  // left from the previous call
    EXPECT_EQ(buffer[2], 0x55);
    // The claimed capacity far exceeds the 64 real bytes, so this holds only while the copy is
    // bounded by the entry's size; padding up to the capacity would overrun the buffer.
    EXPECT_EQ(GetLocaleInfoA(TERVIK_LANGID, 0x02, buffer, INT32_MAX), 11);
}

TEST(GetLocaleInfoA, TheModulesOwnLanguageIdentifierIsAcceptedAsLocale)
{
    // The identifiers go in unmasked, which works because the locale test looks only at the
    // primary language.
    EXPECT_EQ(query(GetUserDefaultLangID(), 0x01), std::string("0427", 5));
    EXPECT_EQ(query(GetSystemDefaultLangID(), 0x1004), std::string("1257", 5));
}

}  // namespace
