// The character exports work 16 bytes at a time where the table's answer is
// arithmetic: every byte at every place of a block, and random text of every
// length at every alignment, must come out as the table maps it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "expected_charset.h"
#include "langfunc.h"
#include "random_bytes.h"

using tervik_test::Bytes;

namespace {

// Each export as "map n bytes from src to dst" (string forms get a terminated
// copy and must leave the bytes after the terminator alone).
struct Form {
    const char* name;
    void (*run)(const char* src, char* dst, int n);
    const Bytes& expected;
    bool string_form;
};

void upper_buff(const char* src, char* dst, int n)
{
    std::memmove(dst, src, n);
    CharUpperBuffA(dst, n);
}
void lower_buff(const char* src, char* dst, int n)
{
    std::memmove(dst, src, n);
    CharLowerBuffA(dst, n);
}
void upper_string(const char* src, char* dst, int n)
{
    std::memmove(dst, src, n);
    dst[n] = 0;
    CharUpperA(dst);
}
void lower_string(const char* src, char* dst, int n)
{
    std::memmove(dst, src, n);
    dst[n] = 0;
    CharLowerA(dst);
}
void to_oem_buff(const char* src, char* dst, int n) { CharToOemBuffA(src, dst, n); }
void from_oem_buff(const char* src, char* dst, int n) { OemToCharBuffA(src, dst, n); }
void to_oem_string(const char* src, char* dst, int) { CharToOemA(src, dst); }
void from_oem_string(const char* src, char* dst, int) { OemToCharA(src, dst); }

const Form kForms[] = {
    {"CharUpperBuffA", upper_buff, tervik_test::expected_upper(), false},
    {"CharLowerBuffA", lower_buff, tervik_test::expected_lower(), false},
    {"CharUpperA", upper_string, tervik_test::expected_upper(), true},
    {"CharLowerA", lower_string, tervik_test::expected_lower(), true},
    {"CharToOemBuffA", to_oem_buff, tervik_test::expected_to_oem(), false},
    {"OemToCharBuffA", from_oem_buff, tervik_test::expected_from_oem(), false},
    {"CharToOemA", to_oem_string, tervik_test::expected_to_oem(), true},
    {"OemToCharA", from_oem_string, tervik_test::expected_from_oem(), true},
};

constexpr uint8_t kSentinel = 0x5A;

// Runs `form` over `text` placed at `offset` bytes past a 16-byte boundary
// and checks every byte, and that the bytes around were left alone (a string
// form's destination gets its terminator).
void check(const Form& form, const std::vector<uint8_t>& text, std::size_t offset, const char* what)
{
    const int n = static_cast<int>(text.size());
    alignas(16) char src[160], dst[160];
    std::memset(src, 0, sizeof src);
    std::memset(dst, kSentinel, sizeof dst);
    if (n > 0) std::memcpy(src + offset, text.data(), text.size());
    src[offset + n] = 0;
    form.run(src + offset, dst + offset, n);
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(static_cast<uint8_t>(dst[offset + i]), form.expected[text[i]])
            << form.name << " " << what << ": length " << n << ", offset " << offset << ", at " << i;
    const std::size_t after = offset + n + (form.string_form ? 1 : 0);
    if (form.string_form) {
        ASSERT_EQ(dst[offset + n], 0) << form.name << " " << what;
    }
    for (std::size_t i = 0; i < sizeof dst; ++i) {
        if (i >= offset && i < after) continue;
        ASSERT_EQ(static_cast<uint8_t>(dst[i]), kSentinel) << form.name << " " << what << " touched " << i;
    }
}

// In the middle of 48 bytes that all map by arithmetic, one byte of each
// value at each place of the middle block.
TEST(CharsetBlocks, EveryByteAtEveryPlaceOfABlock)
{
    for (const auto& form : kForms) {
        for (uint8_t background : {0x61, 0xE5, 0x20}) {
            for (int c = form.string_form ? 1 : 0; c < 256; ++c) {
                for (int place = 16; place < 32; ++place) {
                    std::vector<uint8_t> text(48, background);
                    text[place] = static_cast<uint8_t>(c);
                    check(form, text, 0, "one byte in a block");
                    if (::testing::Test::HasFatalFailure()) return;
                }
            }
        }
    }
}

// Mostly bytes of the arithmetic ranges, so that whole blocks take the fast
// path, with one in eight of any value.
constexpr uint8_t kCommonBytes[] = {0x20, 0x2E, 0x31, 0x41, 0x5A, 0x61, 0x7A, 0xC0, 0xDF, 0xE0, 0xEF, 0xF0, 0xFF, 0x85};
constexpr tervik_test::ByteMix kMix = {kCommonBytes, sizeof kCommonBytes, 8};

uint8_t random_byte(std::mt19937& random, bool nonzero) { return tervik_test::random_byte(random, nonzero, kMix); }

TEST(CharsetBlocks, RandomTextOfEveryLengthAtEveryAlignment)
{
    for (const auto& form : kForms) {
        for (std::size_t length = 0; length <= 100; ++length) {
            for (std::size_t offset = 0; offset < 16; ++offset) {
                const std::vector<uint8_t> text = tervik_test::random_text(
                    length, static_cast<unsigned>(1234 + length * 16 + offset), form.string_form, kMix);
                check(form, text, offset, "random");
                if (::testing::Test::HasFatalFailure()) return;
            }
        }
    }
}

// Long text whose runs switch between ordinary text and bytes that mostly
// need the table, so that the buffer forms change between block-wise and plain
// table mapping more than once, at lengths and places that are no multiples
// of 16.
TEST(CharsetBlocks, LongTextSwitchingBetweenOrdinaryAndDenseRuns)
{
    std::mt19937 random(1234);
    std::vector<uint8_t> text;
    while (text.size() < 70000) {
        const bool dense = random() % 2;
        const std::size_t run = 1 + random() % 3000;
        for (std::size_t k = 0; k < run; ++k)
            text.push_back(dense ? static_cast<uint8_t>(1 + random() % 255) : random_byte(random, true));
    }
    for (const auto& form : kForms) {
        if (form.string_form) continue;
        for (std::size_t offset : {0u, 7u}) {
            const std::size_t n = text.size() - offset - 3;
            std::vector<char> dst(text.size() + 1, static_cast<char>(kSentinel));
            const std::vector<char> src(text.begin(), text.end());
            form.run(src.data() + offset, dst.data() + offset, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i)
                ASSERT_EQ(static_cast<uint8_t>(dst[offset + i]), form.expected[text[offset + i]])
                    << form.name << " offset " << offset << " at " << i;
            ASSERT_EQ(static_cast<uint8_t>(dst[offset + n]), kSentinel) << form.name;
        }
    }
}

}  // namespace
