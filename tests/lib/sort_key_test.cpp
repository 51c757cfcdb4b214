// tervik_sort_key against tervik_compare_string of zero-terminated texts:
// the order of two keys as bytes is the comparison's order, for every pair
// of short texts over the bytes that make word sort subtle, and for many
// pairs of longer random ones; and a cut key is the beginning of the whole.
// The key's orders are checked on every instruction set the CPU has (the
// sets differ in how a short key looks its weights up).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "../../src/collate/sort_key_prefix.h"
#include "guarded_buffer.h"
#include "instruction_set_testing.h"
#include "tervik.h"

namespace {

using langfunc::InstructionSet;

// Runs `check` on each instruction set the CPU has, the best one last.
template <typename Check>
void on_every_set(Check check)
{
    const InstructionSet best = langfunc::supported_instruction_set();
    for (auto set = InstructionSet::Scalar; set <= best; set = static_cast<InstructionSet>(int(set) + 1)) {
        SCOPED_TRACE("instruction set " + std::to_string(int(set)));
        langfunc::testing::use_instruction_set(set);
        check();
    }
}

using Key = std::basic_string<unsigned char>;

constexpr unsigned long kFlagSets[] = {0, TERVIK_IGNORECASE, TERVIK_STRINGSORT, TERVIK_IGNORECASE | TERVIK_STRINGSORT};

// The order of two keys as unsigned bytes, the shorter first when one begins
// the other, as a comparison result.
int key_order(const Key& a, const Key& b)
{
    const int c = a.compare(b);
    return c < 0 ? TERVIK_LESS_THAN : c > 0 ? TERVIK_GREATER_THAN
                                            : TERVIK_EQUAL;
}

Key sort_key(unsigned long flags, const std::string& text)
{
    Key key(TERVIK_SORT_KEY_SIZE(text.size()), 0xEE);
    const size_t size = tervik_sort_key(flags, text.data(), text.size(), &key[0], key.size());
    EXPECT_LE(size, key.size());
    key.resize(size);
    return key;
}

// Every text's key against every other's, by the comparison of the two as
// zero-terminated strings (std::string's c_str, which stops at a zero byte
// inside the text just as the key does).
void expect_key_order(unsigned long flags, const std::vector<std::string>& texts)
{
    std::vector<Key> keys;
    for (const std::string& t : texts) keys.push_back(sort_key(flags, t));
    long wrong = 0;
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const int expected = tervik_compare_string(flags, texts[i].c_str(), TERVIK_TERMINATED, texts[j].c_str(),
                                                       TERVIK_TERMINATED);
            if (key_order(keys[i], keys[j]) == expected) continue;
            if (++wrong <= 5)
                ADD_FAILURE() << "flags " << flags << ": \"" << texts[i] << "\" against \"" << texts[j]
                              << "\" compare " << expected << ", keys order " << key_order(keys[i], keys[j]);
        }
    EXPECT_EQ(wrong, 0) << "pairs whose keys order otherwise, flags " << flags;
}

TEST(SortKey, OrdersEveryPairOfShortTextsAsTheComparison)
{
    const std::string alphabet("aAb'-\xAD\0", 7);
    std::vector<std::string> texts = {""};
    for (size_t begin = 0, end = 1, length = 1; length <= 4; ++length, begin = end, end = texts.size())
        for (size_t i = begin; i < end; ++i)
            for (char c : alphabet) texts.push_back(texts[i] + c);
    ASSERT_EQ(texts.size(), 1u + 7 + 49 + 343 + 2401);
    on_every_set([&] {
        for (unsigned long flags : kFlagSets) expect_key_order(flags, texts);
    });
}

// Texts of up to 40 bytes, most of them near others: hyphens and
// apostrophes, case partners, the soft hyphen and the dashes, controls
// (which weigh less than the apostrophe), and now and then any byte.
std::vector<std::string> random_texts(size_t count, unsigned seed)
{
    static const char kCommon[] = "aAbB--''\xAD\x96\x97 \x01\x1F\xE0\xC0\xB8\xA8";
    std::mt19937 random(seed);
    std::vector<std::string> texts;
    while (texts.size() < count) {
        std::string t;
        const size_t length = random() % 41;
        for (size_t i = 0; i < length; ++i)
            t += random() % 8 == 0 ? static_cast<char>(1 + random() % 255) : kCommon[random() % (sizeof kCommon - 1)];
        texts.push_back(t);
        // A near neighbour: one byte changed, dropped or doubled.
        if (!t.empty()) {
            const size_t at = random() % t.size();
            switch (random() % 3) {
            case 0: t[at] = kCommon[random() % (sizeof kCommon - 1)]; break;
            case 1: t.erase(at, 1); break;
            default: t.insert(at, 1, t[at]);
            }
            texts.push_back(t);
        }
    }
    return texts;
}

// 4 flag sets, each over every pair of 3200 texts: 20.5 million pairs.
TEST(SortKey, OrdersRandomPairsOfLongerTextsAsTheComparison)
{
    on_every_set([] {
        unsigned seed = 22;
        for (unsigned long flags : kFlagSets) expect_key_order(flags, random_texts(3200, seed++));
    });
}

// Signs far apart: a key says how many places lie between two signs in
// one byte up to 62 and takes a byte more for each further 62, before high
// places (letters) and low ones (a control, the end).  Every text is the
// same run of places with one or two signs put in, so that the signs alone
// decide, over gaps on both sides of each step.
TEST(SortKey, OrdersSignsFarApartAsTheComparison)
{
    std::vector<std::string> texts;
    const size_t places[] = {0, 1, 60, 61, 62, 63, 64, 65, 123, 124, 125, 126, 127, 140};
    for (const std::string& run : {std::string(140, 'b'), std::string(62, 'b') + '\x01' + std::string(77, 'b')})
        for (size_t first : places)
            for (size_t second : places) {
                if (second < first) continue;
                for (const char* signs : {"--", "-'", "'-", "''"}) {
                    std::string t = run;
                    t.insert(second, 1, signs[1]);
                    if (second != first) t.insert(first, 1, signs[0]);
                    texts.push_back(t);
                }
            }
    on_every_set([&] {
        for (unsigned long flags : kFlagSets) expect_key_order(flags, texts);
    });
}

TEST(SortKey, CutKeysAreTheBeginningOfTheWholeKey)
{
    for (unsigned long flags : kFlagSets)
        for (const std::string& text : random_texts(200, 7)) {
            const Key whole = sort_key(flags, text);
            EXPECT_EQ(tervik_sort_key(flags, text.c_str(), TERVIK_TERMINATED, nullptr, 0), whole.size());
            for (size_t capacity = 1; capacity < whole.size(); ++capacity) {
                Key cut(capacity + 1, 0xEE);
                ASSERT_EQ(tervik_sort_key(flags, text.data(), text.size(), &cut[0], capacity), whole.size());
                EXPECT_EQ(cut[capacity], 0xEE) << "written past the capacity";
                EXPECT_EQ(cut.substr(0, capacity), whole.substr(0, capacity));
            }
        }
}

// The prefix that the host tool's sort compares first is the key's first
// 8 bytes, zeros after a shorter key: texts with fewer kept bytes than that
// take the whole short key, signs and flag included.
TEST(SortKeyPrefix, IsTheFirstEightBytesOfTheKey)
{
    std::vector<std::string> texts = random_texts(2000, 3);
    for (const char* t : {"", "a", "a-", "-", "co-op", "coop", "abcdefg", "abcdefgh", "abcdefg-", "abcdefgh-"})
        texts.push_back(t);
    for (unsigned long flags : kFlagSets)
        for (const std::string& text : texts) {
            const Key key = sort_key(flags, text);
            uint64_t expected = 0;
            for (size_t i = 0; i < 8; ++i) expected = expected << 8 | (i < key.size() ? key[i] : 0);
            EXPECT_EQ(langfunc::sort_key_prefix(static_cast<uint32_t>(flags), reinterpret_cast<const uint8_t*>(text.c_str())),
                      expected)
                << "flags " << flags << ", \"" << text << "\"";
        }
}

TEST(SortKey, TheTextEndsAtItsZeroByteOrItsLength)
{
    const char text[] = "co-op\0zz";
    const Key whole = sort_key(0, "co-op");
    EXPECT_EQ(sort_key(0, std::string(text, sizeof text)), whole);
    Key key(32, 0);
    key.resize(tervik_sort_key(0, text, TERVIK_TERMINATED, &key[0], key.size()));
    EXPECT_EQ(key, whole);
    EXPECT_EQ(sort_key(0, std::string(text, 3)), sort_key(0, "co-"));
}

// A length of 0 reads nothing, so the text may be null or lie at the very
// end of a mapping (the empty last slice of a mapped file); every capacity
// gets the empty text's key, cut to it.
TEST(SortKey, AnEmptyTextIsNeverRead)
{
    tervik_test::GuardedBuffer page_end(0);
    const char* const texts[] = {nullptr, page_end.data()};
    for (const char* text : texts)
        on_every_set([&] {
            for (unsigned long flags : kFlagSets) {
                const Key whole = sort_key(flags, "");
                for (size_t capacity = 0; capacity <= 64; ++capacity) {
                    Key key(capacity + 1, 0xEE);
                    ASSERT_EQ(tervik_sort_key(flags, text, 0, &key[0], capacity), whole.size())
                        << "flags " << flags << ", capacity " << capacity;
                    const size_t stored = std::min(capacity, whole.size());
                    EXPECT_EQ(key.substr(0, stored), whole.substr(0, stored));
                    EXPECT_EQ(key[capacity], 0xEE) << "written past the capacity " << capacity;
                }
            }
        });
}

// Every set makes the scalar path's key, byte for byte and nothing past
// it: texts of every length to 200 (one block, several, and the 16-byte
// block of the shortest) that end at a page no call may touch, given by
// their length and zero-terminated, whole and cut; with a sign, a zero byte
// or a high byte at either end, which send some texts to the byte by byte
// code.
TEST(SortKey, EverySetMakesTheScalarKey)
{
    const std::string kinds[] = {"", "-", std::string(1, '\0'), "\xC0"};
    for (size_t length = 1; length <= 200; ++length)
        for (const std::string& odd : kinds)
            for (bool at_start : {false, true}) {
                std::string text(length, 'b');
                for (size_t i = 0; i < length; i += 7) text[i] = 'A';
                if (!odd.empty()) text[at_start ? 0 : length - 1] = odd[0];
                tervik_test::GuardedBuffer counted(length), terminated(length + 1);
                counted.fill(text.data(), length);
                terminated.fill(text.c_str(), length + 1);
                for (unsigned long flags : kFlagSets) {
                    langfunc::testing::use_instruction_set(InstructionSet::Scalar);
                    const Key whole = sort_key(flags, std::string(text.c_str()));
                    on_every_set([&] {
                        for (const char* t : {counted.data(), terminated.data()})
                            for (size_t capacity : {whole.size(), whole.size() - 1, size_t{16}, 2 * length + 2}) {
                                Key key(capacity + 1, 0xEE);
                                const size_t given = t == counted.data() ? length : TERVIK_TERMINATED;
                                ASSERT_EQ(tervik_sort_key(flags, t, given, &key[0], capacity), whole.size())
                                    << "length " << length << ", flags " << flags;
                                const size_t stored = std::min(capacity, whole.size());
                                ASSERT_EQ(key.substr(0, stored), whole.substr(0, stored))
                                    << "length " << length << ", flags " << flags << ", capacity " << capacity;
                                ASSERT_EQ(key[capacity], 0xEE) << "written past the capacity " << capacity;
                            }
                    });
                }
            }
}

}  // namespace
