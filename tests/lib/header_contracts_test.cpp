// What tervik.h promises of the functions that take a capacity, at every
// capacity around the result: capacity 0 gives the whole size, a short
// target is filled to its capacity, and the header's test tells a cut from a
// fit; the string translation stores its terminator; the version.  (The
// same calls against the real DLL are lib_dll_agreement's.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tervik.h"

namespace {

TEST(HeaderContracts, LocaleInfoFillsAShortTargetAndTellsTheCut)
{
    const size_t whole = tervik_get_locale_info(0x0427, 4, nullptr, 0);
    ASSERT_EQ(whole, 9u);  // "lietuvių" and its terminator
    std::string full(whole, '\0');
    ASSERT_EQ(tervik_get_locale_info(0x0427, 4, &full[0], whole), whole);
    for (size_t capacity = 1; capacity <= whole + 2; ++capacity) {
        std::string data(capacity + 4, '\xEE');
        const size_t result = tervik_get_locale_info(0x0427, 4, &data[0], capacity);
        EXPECT_EQ(result, std::min(capacity, whole)) << capacity;
        EXPECT_EQ(data.substr(0, result), full.substr(0, result)) << capacity;
        EXPECT_EQ(data.substr(result), std::string(data.size() - result, '\xEE')) << capacity;
        const bool cut = result == capacity && data[capacity - 1] != '\0';
        EXPECT_EQ(cut, capacity < whole) << capacity;
    }
    char lie[3];
    EXPECT_EQ(tervik_get_locale_info(0x0427, 4, lie, 3), 3u);
    EXPECT_EQ(std::string(lie, 3), "lie");
}

TEST(HeaderContracts, ConversionsFillAShortTargetToItsCapacity)
{
    const char bytes[] = "\xE0\xE8";  // ą č
    const tervik_wchar units[] = {0x0105, 0x010D, 0};
    for (const size_t count : {size_t{2}, TERVIK_TERMINATED}) {
        const size_t whole = count == TERVIK_TERMINATED ? 3 : 2;
        EXPECT_EQ(tervik_multi_byte_to_wide_char(1257, bytes, count, nullptr, 0), whole);
        EXPECT_EQ(tervik_wide_char_to_multi_byte(1257, units, count, nullptr, 0, nullptr, nullptr), whole);
        for (size_t capacity = 1; capacity <= whole + 1; ++capacity) {
            std::vector<tervik_wchar> wide(capacity + 2, 0xEEEE);
            const size_t widened = tervik_multi_byte_to_wide_char(1257, bytes, count, wide.data(), capacity);
            EXPECT_EQ(widened, std::min(capacity, whole)) << capacity;
            EXPECT_EQ(std::vector<tervik_wchar>(wide.begin(), wide.begin() + widened),
                      std::vector<tervik_wchar>(units, units + widened));
            EXPECT_EQ(wide[widened], 0xEEEE);
            std::string narrow(capacity + 2, '\xEE');
            const size_t narrowed = tervik_wide_char_to_multi_byte(1257, units, count, &narrow[0], capacity, nullptr, nullptr);
            EXPECT_EQ(narrowed, std::min(capacity, whole)) << capacity;
            EXPECT_EQ(narrow.substr(0, narrowed), std::string(bytes, narrowed));
            EXPECT_EQ(narrow[narrowed], '\xEE');
        }
    }
}

// The flag speaks of the units converted, not of those the capacity cut off.
TEST(HeaderContracts, TheUsedDefaultFlagCountsOnlyTheUnitsConverted)
{
    const tervik_wchar without_first[] = {0x0416, 'A'}, without_last[] = {'A', 0x0416};
    char byte = 0;
    int used = 5;
    EXPECT_EQ(tervik_wide_char_to_multi_byte(1257, without_first, 2, &byte, 1, nullptr, &used), 1u);
    EXPECT_EQ(used, TERVIK_TRUE);
    EXPECT_EQ(tervik_wide_char_to_multi_byte(1257, without_last, 2, &byte, 1, nullptr, &used), 1u);
    EXPECT_EQ(used, 0);
    EXPECT_EQ(tervik_wide_char_to_multi_byte(1257, without_first, 2, nullptr, 0, nullptr, &used), 2u);
    EXPECT_EQ(used, 0);
}

TEST(HeaderContracts, TheStringTranslationsStoreTheTerminator)
{
    char target[8];
    std::fill(target, target + 8, '\xEE');
    EXPECT_EQ(tervik_char_to_oem("ab\xC0", target), TERVIK_TRUE);
    EXPECT_EQ(target[3], '\0');
    EXPECT_EQ(target[4], '\xEE');
    std::fill(target, target + 8, '\xEE');
    EXPECT_EQ(tervik_oem_to_char("ab\x80", target), TERVIK_TRUE);
    EXPECT_EQ(target[3], '\0');
    EXPECT_EQ(target[4], '\xEE');
}

TEST(HeaderContracts, TheLibraryHasTheHeadersVersion)
{
    const std::string version = std::to_string(TERVIK_VERSION_MAJOR) + "." + std::to_string(TERVIK_VERSION_MINOR) + "." +
                                std::to_string(TERVIK_VERSION_PATCH);
    EXPECT_EQ(tervik_version(), version);
}

}  // namespace
