// The case maps, the sort key and the comparison of UTF-8 text, through
// tervik.h: each agrees with the byte functions on the text taken into the
// host's bytes, and the case maps leave every character without a byte as
// it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tervik.h"

namespace {

using Key = std::basic_string<unsigned char>;
using CaseMap = size_t (*)(const char*, size_t, char*, size_t);

constexpr unsigned long kFlagSets[] = {0, TERVIK_IGNORECASE, TERVIK_STRINGSORT, TERVIK_IGNORECASE | TERVIK_STRINGSORT};

std::string mapped(CaseMap map, const std::string& text)
{
    std::string out(TERVIK_UTF8_SIZE(text.size()) + 1, '\xEE');
    const size_t size = map(text.data(), text.size(), &out[0], out.size());
    EXPECT_EQ(out[size], '\0');
    out.resize(size);
    return out;
}

std::string host_of(const std::string& text)
{
    std::string out(text.size() + 1, '\0');
    out.resize(tervik_utf8_to_host(text.data(), text.size(), &out[0], out.size()));
    return out;
}

std::string utf8_of(const std::string& host)
{
    std::string out(TERVIK_UTF8_SIZE(host.size()) + 1, '\0');
    out.resize(tervik_host_to_utf8(host.data(), host.size(), &out[0], out.size()));
    return out;
}

TEST(Utf8Text, CaseMapsMapTheCharactersThatHaveAByteAsTheByteFunctionsDo)
{
    // Every byte's character, mapped as the byte is.
    for (int b = 0; b < 256; ++b) {
        const std::string character = utf8_of(std::string(1, static_cast<char>(b)));
        const char upper = static_cast<char>(tervik_char_upper_byte(b));
        const char lower = static_cast<char>(tervik_char_lower_byte(b));
        EXPECT_EQ(mapped(tervik_utf8_upper, character), utf8_of(std::string(1, upper))) << b;
        EXPECT_EQ(mapped(tervik_utf8_lower, character), utf8_of(std::string(1, lower))) << b;
    }
    EXPECT_EQ(mapped(tervik_utf8_upper, "\xC4\x85\xC5\xBEuolas"), "\xC4\x84\xC5\xBDUOLAS");  // ąžuolas
    // The host's answers, not Unicode's: U+00A2 is the byte 0xA2, whose
    // capital 0xA1 is U+F8FC, three bytes for two.
    EXPECT_EQ(mapped(tervik_utf8_upper, "\xC2\xA2"), "\xEF\xA3\xBC");
    EXPECT_EQ(mapped(tervik_utf8_lower, "\xE2\x82\xAC"), "\xC2\x90");  // U+20AC, the byte 0x80
}

TEST(Utf8Text, CaseMapsLeaveCharactersWithoutAByteAsTheyAre)
{
    const std::string untouched[] = {
        "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",  // Привет
        "\xD0\x96\xD1\x91",                                  // Жё
        "\xC9\x99\xC4\xB1\xC7\x86",                          // ə ı ǆ (not the host's letters)
        "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF",                  // past the BMP
        "\xEF\xBF\xBD",
    };
    for (const std::string& text : untouched) {
        EXPECT_EQ(mapped(tervik_utf8_upper, text), text);
        EXPECT_EQ(mapped(tervik_utf8_lower, text), text);
    }
    // Ill-formed sequences become U+FFFD, one for each maximal subpart.
    EXPECT_EQ(mapped(tervik_utf8_upper, "a\xE1\x80z\xC0"), "A\xEF\xBF\xBDZ\xEF\xBF\xBD");
}

TEST(Utf8Text, CaseMapsCutAtTheEndOfACharacterAtEveryCapacity)
{
    const std::string text = "a\xC2\xA2\xC4\x85\xD0\x96\xE1\x80z";  // ¢ and the subpart grow by one each
    const std::string whole = mapped(tervik_utf8_upper, text);
    ASSERT_EQ(whole.size(), text.size() + 2);
    ASSERT_LE(whole.size(), TERVIK_UTF8_SIZE(text.size()));
    for (size_t capacity = 0; capacity <= whole.size() + 1; ++capacity) {
        std::string out(capacity + 1, '\xEE');
        ASSERT_EQ(tervik_utf8_upper(text.data(), text.size(), capacity ? &out[0] : nullptr, capacity), whole.size());
        if (capacity == 0) continue;
        const std::string stored = out.c_str();
        EXPECT_EQ(whole.compare(0, stored.size(), stored), 0) << capacity;
        EXPECT_LT(stored.size(), capacity);
        if (stored.size() == whole.size()) continue;
        size_t next = 1;  // the length of the character that did not fit
        while (stored.size() + next < whole.size() && (whole[stored.size() + next] & 0xC0) == 0x80) ++next;
        EXPECT_NE(whole[stored.size()] & 0xC0, 0x80) << capacity;
        EXPECT_GT(stored.size() + next, capacity - 1) << capacity;
    }
}

std::vector<std::string> sample_texts()
{
    std::vector<std::string> texts = {
        "",
        "a",
        "A",
        "\xC4\x85",
        "\xC4\x84",
        "\xC4\x84\xC5\xBEuolas",
        "\xC4\x85\xC5\xBEuolas",
        "azuolas",
        "zebra",
        "co-op",
        "coop",
        "co'op",
        "\xD0\x96",
        "?",
        "\xE1\x80",
        "a\xF0\x9F\x98\x80",
        "\xE2\x80\x9Equote\xE2\x80\x9C",
        std::string("a\0b", 3),
    };
    std::string long_text;  // past the stack buffer of a short text
    while (long_text.size() < 5000) long_text += "\xC5\xA0iaur\xC4\x97s v\xC4\x97jas-";
    texts.push_back(long_text);
    texts.push_back(long_text + "a");
    return texts;
}

Key byte_key(unsigned long flags, const std::string& host)
{
    Key key(TERVIK_SORT_KEY_SIZE(host.size()), 0);
    key.resize(tervik_sort_key(flags, host.data(), host.size(), &key[0], key.size()));
    return key;
}

TEST(Utf8Text, TheSortKeyIsTheKeyOfTheHostBytes)
{
    for (unsigned long flags : kFlagSets) {
        for (const std::string& text : sample_texts()) {
            Key key(TERVIK_SORT_KEY_SIZE(text.size()), 0xEE);
            const size_t size = tervik_utf8_sort_key(flags, text.data(), text.size(), &key[0], key.size());
            ASSERT_LE(size, key.size());
            key.resize(size);
            EXPECT_EQ(key, byte_key(flags, host_of(text))) << flags << " " << text.substr(0, 40);
            EXPECT_EQ(tervik_utf8_sort_key(flags, text.data(), text.size(), nullptr, 0), size);
        }
    }
}

TEST(Utf8Text, TheComparisonIsTheComparisonOfTheHostBytes)
{
    const std::vector<std::string> texts = sample_texts();
    for (unsigned long flags : kFlagSets) {
        for (const std::string& a : texts) {
            const std::string ha = host_of(a);
            for (const std::string& b : texts) {
                const std::string hb = host_of(b);
                // Counted or terminated, as zero-terminated strings: the keys' order.
                const int expected =
                    tervik_compare_string(flags, ha.c_str(), TERVIK_TERMINATED, hb.c_str(), TERVIK_TERMINATED);
                EXPECT_EQ(tervik_utf8_compare(flags, a.data(), a.size(), b.data(), b.size()), expected);
                EXPECT_EQ(tervik_utf8_compare(flags, a.c_str(), TERVIK_TERMINATED, b.c_str(), TERVIK_TERMINATED),
                          expected);
                const int c = byte_key(flags, ha).compare(byte_key(flags, hb));
                EXPECT_EQ(expected, c < 0 ? TERVIK_LESS_THAN : c > 0 ? TERVIK_GREATER_THAN
                                                                     : TERVIK_EQUAL);
            }
        }
    }
    // Case folding by the host's tables ties the two spellings.
    EXPECT_EQ(tervik_utf8_compare(TERVIK_IGNORECASE, "\xC4\x84\xC5\xBEuolas", TERVIK_TERMINATED,
                                  "\xC4\x85\xC5\xBEuolas", TERVIK_TERMINATED),
              TERVIK_EQUAL);
    EXPECT_EQ(tervik_utf8_compare(0, nullptr, 0, "", TERVIK_TERMINATED), TERVIK_EQUAL);
    // Counted, word sort would put "coo" after "co-op"; terminated, before.
    EXPECT_EQ(tervik_utf8_compare(0, "coo", 3, "co-op", 5), TERVIK_LESS_THAN);
}

// The comparison reads the texts in place until the plain steps stop, and
// converts only the rests: every pair of short texts over the pieces that
// meet those steps (case partners, the skipped signs, characters of one to
// four bytes with and without a byte, a lead byte cut short or followed by
// another character, a stray continuation byte, the zero byte) compares as
// the host bytes of the whole texts do.
TEST(Utf8Text, TheComparisonInPlaceIsTheComparisonOfTheHostBytes)
{
    const std::vector<std::string> pieces = {"a", "A", "-", "'",
                                             "\xC4\x85", "\xC4\x84", "\xC4", "\x85",
                                             "\xD0\xB6", "\xC2\xAD", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                             std::string(1, '\0')};
    std::vector<std::string> texts = {""};
    for (const std::string& p : pieces) {
        texts.push_back(p);
        for (const std::string& q : pieces) texts.push_back(p + q);
    }
    for (const char* p : {"a", "-", "\xC4\x85", "\xC4"})
        for (const char* q : {"a", "-", "\xC4\x85", "\xC4"})
            for (const char* r : {"a", "'", "\xC4\x84", "\x85"}) texts.push_back(std::string(p) + q + r);
    for (unsigned long flags : kFlagSets) {
        for (const std::string& a : texts) {
            const std::string ha = host_of(a);
            for (const std::string& b : texts) {
                const std::string hb = host_of(b);
                ASSERT_EQ(tervik_utf8_compare(flags, a.data(), a.size(), b.data(), b.size()),
                          tervik_compare_string(flags, ha.c_str(), TERVIK_TERMINATED, hb.c_str(), TERVIK_TERMINATED))
                    << flags << " '" << a << "' '" << b << "'";
            }
        }
    }
}

}  // namespace
