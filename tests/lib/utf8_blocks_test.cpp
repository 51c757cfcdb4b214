// The crossing's blocks against its character loops: the same results, the
// same bytes stored and nothing stored past them, on random texts that mix
// every kind of character the blocks take or refuse, at every length up to
// a few blocks and at capacities that cut them.  Skipped where the CPU lacks
// the blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "../../src/codepage/utf8_blocks.h"
#include "../../src/codepage/utf8_crossing.h"
#include "instruction_set_testing.h"

namespace {

using langfunc::Crossed;

// Pieces of UTF-8 text: ASCII (often, so that whole blocks of it occur),
// Lithuanian letters, two-byte characters with and without a byte, longer
// ones, and ill-formed bytes.
// clang-format off
const std::vector<std::string> kPieces = {
    // ASCII
    "a", "Z", " ", "0", std::string(1, '\0'), "abcdefgh", "ijklmnopqrstuvwx",
    // Lithuanian letters, and the dot above (lead CB): what the blocks take
    "\xC4\x85", "\xC4\x8D", "\xC4\x99", "\xC4\x97", "\xC4\xAF", "\xC5\xA1", "\xC5\xB3", "\xC5\xAB", "\xC5\xBE", "\xC4\x84",
    "\xCB\x99",
    // two bytes, with a byte and without one
    "\xC2\xA0", "\xC3\x84", "\xC2\x80", "\xC2\x81", "\xC5\x80", "\xCB\x87", "\xCB\x88", "\xD0\x96",
    // three and four bytes
    "\xE2\x80\x9E", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xEF\xBF\xBD",
    // ill-formed
    "\x80", "\xC4", "\xE2\x80", "\xC0\xAF", "\xED\xA0\x80", "\xFF",
};
// clang-format on

// Texts of three kinds: any pieces; mostly ASCII; and only what the blocks
// take (the pieces up to the dot above) but for one piece in a hundred.
std::string random_text(std::mt19937& random, size_t pieces, int kind)
{
    constexpr size_t kTaken = 18;
    std::string text;
    for (size_t k = 0; k < pieces; ++k) {
        size_t pick = random() % kPieces.size();
        if (kind == 1 && random() % 3 != 0) pick %= 7;
        if (kind == 2 && random() % 100 != 0) pick %= kTaken;
        text += kPieces[pick];
    }
    return text;
}

Crossed cross(bool blocks, Crossed (*convert)(const uint8_t*, size_t, uint8_t*, size_t), const std::string& text,
              size_t room, std::string& out)
{
    langfunc::testing::use_utf8_blocks(blocks);
    out.assign(room + 8, '\xEE');
    return convert(reinterpret_cast<const uint8_t*>(text.data()), text.size(), reinterpret_cast<uint8_t*>(&out[0]),
                   room);
}

void expect_same(Crossed (*convert)(const uint8_t*, size_t, uint8_t*, size_t), const std::string& text, size_t room)
{
    std::string with, without;
    const Crossed a = cross(true, convert, text, room, with);
    const Crossed b = cross(false, convert, text, room, without);
    ASSERT_EQ(a.size, b.size) << text.size() << " " << room;
    ASSERT_EQ(a.stored, b.stored) << text.size() << " " << room;
    ASSERT_EQ(with, without) << text.size() << " " << room;
}

// Before any test switches them.
const langfunc::Utf8BlockKernels kCpuBlocks = langfunc::utf8_blocks();
const bool kCpuHasBlocks = kCpuBlocks.to_host != nullptr;

class Utf8Blocks : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!kCpuHasBlocks) GTEST_SKIP() << "this CPU has no AVX-512 VBMI2";
    }
    void TearDown() override { langfunc::testing::use_utf8_blocks(kCpuHasBlocks); }
};

// The choice, against the compiler's own reading of the CPU: the blocks
// where it runs AVX-512 (the registry's set: F, BW, VL, VBMI) with VBMI2 and
// BMI2 in 64-bit code, none elsewhere.  Else the tests below would skip on
// a CPU that has the blocks.
TEST(Utf8BlocksChoice, TheBlocksAreTakenExactlyWhereTheCpuRunsThem)
{
#if defined(__x86_64__) && !defined(LANGFUNC_SCALAR_ONLY)
    const bool runs = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") &&
                      __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
                      __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2") &&
                      __builtin_cpu_supports("bmi2");
#else
    const bool runs = false;
#endif
    EXPECT_EQ(kCpuHasBlocks, runs);
    EXPECT_EQ(kCpuBlocks.to_host_whole != nullptr, runs);
    EXPECT_EQ(kCpuBlocks.from_host != nullptr, runs);
    EXPECT_EQ(kCpuBlocks.to_mapped != nullptr, runs);
}

TEST_F(Utf8Blocks, Utf8ToHostAgreesWithTheCharacterLoops)
{
    std::mt19937 random(1234);
    for (int trial = 0; trial < 20000; ++trial) {
        const std::string text = random_text(random, random() % 120, trial % 3);
        const size_t whole = text.size();
        expect_same(langfunc::utf8_to_host, text, whole);
        expect_same(langfunc::utf8_to_host, text, random() % (whole + 1));
        std::string with, without;
        langfunc::Utf8Offender at_with, at_without;
        langfunc::testing::use_utf8_blocks(true);
        with.assign(whole + 8, '\xEE');
        const Crossed a = langfunc::utf8_to_host_strict(reinterpret_cast<const uint8_t*>(text.data()), whole,
                                                        reinterpret_cast<uint8_t*>(&with[0]), whole, at_with);
        langfunc::testing::use_utf8_blocks(false);
        without.assign(whole + 8, '\xEE');
        const Crossed b = langfunc::utf8_to_host_strict(reinterpret_cast<const uint8_t*>(text.data()), whole,
                                                        reinterpret_cast<uint8_t*>(&without[0]), whole, at_without);
        ASSERT_EQ(a.size, b.size);
        ASSERT_EQ(with, without);
        ASSERT_EQ(at_with.offset, at_without.offset);
        ASSERT_EQ(at_with.length, at_without.length);
    }
}

// The blocks alone over a whole text: where they take it, the loops' bytes
// and then a zero byte.
TEST_F(Utf8Blocks, AWholeTextByBlocksIsTheCharacterLoopsResult)
{
    std::mt19937 random(99);
    size_t taken = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        // The first trial ends in a full block of ASCII after one of 63 bytes.
        const std::string text = trial == 0 ? std::string(62, 'a') + "\xC4\x85" + std::string(64, 'b')
                                            : random_text(random, random() % 100, 2).substr(0, 200);
        uint8_t blocks[264];
        std::fill(blocks, blocks + sizeof blocks, 0xEE);
        const size_t size = kCpuBlocks.to_host_whole(reinterpret_cast<const uint8_t*>(text.data()), text.size(), blocks);
        if (size == langfunc::kBlocksRefused) continue;
        ++taken;
        std::string loops;
        const Crossed c = cross(false, langfunc::utf8_to_host, text, text.size(), loops);
        ASSERT_EQ(size, c.size) << text;
        ASSERT_EQ(std::string(reinterpret_cast<char*>(blocks), size), loops.substr(0, size)) << text;
        ASSERT_EQ(blocks[size], 0) << text;
    }
    EXPECT_GT(taken, 1000u);
}

// One block through a map: the loops' bytes, each as its entry, and
// nothing past the room; refused exactly where the whole text by blocks is,
// beyond one block, or where an entry is 0 (here Z's, and a zero byte's).
TEST_F(Utf8Blocks, AMappedBlockIsTheCharacterLoopsResultMapped)
{
    langfunc::ByteTable map{};
    for (int b = 0; b < 256; ++b) map.entry[b] = static_cast<uint8_t>(b == 0 ? 0 : b ^ 'Z');
    std::mt19937 random(77);
    size_t taken = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        const std::string text = random_text(random, random() % 40, trial % 3).substr(0, 70);
        const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
        uint8_t whole[140];
        const bool blocks_take = kCpuBlocks.to_host_whole(bytes, text.size(), whole) != langfunc::kBlocksRefused;
        std::string loops;
        const Crossed c = cross(false, langfunc::utf8_to_host, text, text.size(), loops);
        std::string expected = loops.substr(0, c.size);
        bool zero_entry = false;
        for (char& h : expected) {
            h = static_cast<char>(map[static_cast<uint8_t>(h)]);
            zero_entry |= h == 0;
        }
        const size_t room = trial % 4 == 0 ? random() % (c.size + 1) : c.size;
        std::string mapped(room + 8, '\xEE');
        const size_t count = kCpuBlocks.to_mapped(bytes, text.size(), map, reinterpret_cast<uint8_t*>(&mapped[0]), room);
        if (text.size() > 64 || !blocks_take || zero_entry) {
            ASSERT_EQ(count, langfunc::kBlocksRefused) << text;
            continue;
        }
        ++taken;
        ASSERT_EQ(count, c.size) << text;
        ASSERT_EQ(mapped, expected.substr(0, room) + std::string(8, '\xEE')) << text << " " << room;
    }
    EXPECT_GT(taken, 1000u);
}

TEST_F(Utf8Blocks, HostToUtf8AgreesWithTheCharacterLoops)
{
    std::mt19937 random(4321);
    for (int trial = 0; trial < 20000; ++trial) {
        std::string host(random() % 200, '\0');
        const int high_share = trial % 4;  // none, some, half, three quarters of the bytes
        for (char& c : host) c = static_cast<char>(random() % 4 < static_cast<unsigned>(high_share) ? 0x80 | random() % 128 : random() % 128);
        if (trial % 8 == 0)  // only the Lithuanian letters: whole blocks of two-byte characters
            for (char& c : host) c = "\xE0\xE8\xE6\xEB\xE1\xF0\xF8\xFB\xFE"
                                     "ab"[random() % 11];
        expect_same(langfunc::host_to_utf8, host, 3 * host.size());
        expect_same(langfunc::host_to_utf8, host, random() % (3 * host.size() + 1));
    }
}

}  // namespace
