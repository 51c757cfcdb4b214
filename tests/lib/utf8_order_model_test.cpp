// The UTF-8 key and comparison, which read the text in place, against their
// model: convert the text into the host's bytes, then key or compare those
// bytes.  Random texts over the pieces that each reading treats apart, short
// ones and ones far longer than any stack copy, in pairs that share long
// prefixes, so that the comparison runs deep into both of its loops.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tervik.h"

namespace {

using Key = std::basic_string<unsigned char>;

constexpr unsigned long kFlagSets[] = {0, TERVIK_IGNORECASE, TERVIK_STRINGSORT, TERVIK_IGNORECASE | TERVIK_STRINGSORT};

// ASCII letters and case partners, the skipped signs and a control (a low
// place), two-byte characters with a byte (ą Ą ž) and without (ɐ), three-byte
// ones with (€ „) and without (ㄱ), a four-byte one, a lead cut short, a
// stray continuation, an overlong form, a surrogate, and the zero byte.
const std::vector<std::string> kPieces = {
    "a", "A", "z", "-", "'", "\x01", " ", "\xC4\x85", "\xC4\x84", "\xC5\xBE", "\xC9\x90", "\xE2\x82\xAC",
    "\xE2\x80\x9E", "\xE3\x84\xB1", "\xF0\x9F\x98\x80", "\xC4", "\xE2\x82", "\x85", "\xC0\xAF", "\xED\xA0\x80",
    std::string(1, '\0')};

std::string host_of(const std::string& text)
{
    std::string out(text.size() + 1, '\0');
    out.resize(tervik_utf8_to_host(text.data(), text.size(), &out[0], out.size()));
    return out;
}

Key model_key(unsigned long flags, const std::string& text)
{
    const std::string host = host_of(text);
    Key key(TERVIK_SORT_KEY_SIZE(host.size()), 0);
    key.resize(tervik_sort_key(flags, host.data(), host.size(), &key[0], key.size()));
    return key;
}

int model_compare(unsigned long flags, const std::string& a, const std::string& b)
{
    return tervik_compare_string(flags, host_of(a).c_str(), TERVIK_TERMINATED, host_of(b).c_str(), TERVIK_TERMINATED);
}

int order_of(const Key& a, const Key& b)
{
    const int c = a.compare(b);
    return c < 0 ? TERVIK_LESS_THAN : c > 0 ? TERVIK_GREATER_THAN
                                            : TERVIK_EQUAL;
}

struct Texts {
    std::mt19937 random{29};

    std::string piece() { return kPieces[random() % kPieces.size()]; }

    // Letters, the signs that word sort skips, and every other piece.
    std::string text(size_t pieces)
    {
        static const char* const kCommon[] = {"a", "b", "A", "-", "'"};
        std::string t;
        for (size_t i = 0; i != pieces; ++i) t += random() % 3 == 0 ? piece() : kCommon[random() % 5];
        return t;
    }

    // A text and a second one that shares a prefix of it, then differs.
    std::pair<std::string, std::string> pair(size_t pieces)
    {
        const std::string a = text(pieces);
        const size_t kept = random() % (a.size() + 1);
        return {a, a.substr(0, kept) + text(random() % 4)};
    }
};

Key utf8_key(unsigned long flags, const std::string& text, size_t capacity)
{
    Key key(capacity, 0xEE);
    const size_t size = tervik_utf8_sort_key(flags, text.data(), text.size(), key.data(), capacity);
    key.resize(size < capacity ? size : capacity);
    return key;
}

void check_pair(unsigned long flags, const std::string& a, const std::string& b)
{
    const Key ka = model_key(flags, a), kb = model_key(flags, b);
    ASSERT_EQ(utf8_key(flags, a, TERVIK_SORT_KEY_SIZE(a.size())), ka) << flags << " '" << a << "'";
    // A key cut short is the whole key's first bytes, and tells the whole size.
    const size_t capacity = ka.size() / 2;
    ASSERT_EQ(utf8_key(flags, a, capacity), ka.substr(0, capacity)) << flags << " '" << a << "'";
    ASSERT_EQ(tervik_utf8_sort_key(flags, a.data(), a.size(), nullptr, 0), ka.size());
    const int expected = model_compare(flags, a, b);
    ASSERT_EQ(order_of(ka, kb), expected) << flags << " '" << a << "' '" << b << "'";
    ASSERT_EQ(tervik_utf8_compare(flags, a.data(), a.size(), b.data(), b.size()), expected)
        << flags << " '" << a << "' '" << b << "'";
    ASSERT_EQ(tervik_utf8_compare(flags, b.data(), b.size(), a.data(), a.size()), 4 - expected);
}

TEST(Utf8OrderModel, ShortTextsKeyAndCompareAsTheirHostBytes)
{
    Texts texts;
    for (unsigned long flags : kFlagSets)
        for (int i = 0; i != 20000; ++i) {
            const auto [a, b] = texts.pair(texts.random() % 12);
            check_pair(flags, a, b);
        }
}

// Texts of 512 bytes and more were once converted into heap storage, and
// gave 0 when none could be had: read in place, they need none.
TEST(Utf8OrderModel, LongTextsKeyAndCompareAsTheirHostBytes)
{
    Texts texts;
    for (unsigned long flags : kFlagSets)
        for (int i = 0; i != 200; ++i) {
            const auto [a, b] = texts.pair(200 + texts.random() % 800);
            check_pair(flags, a, b);
        }
}

// Every character of one or two bytes, well formed or cut short, against
// the character of every byte, alone and before a letter: the comparison
// weighs such a character straight from its bytes, by a table made at
// build time, where the model converts it first.
TEST(Utf8OrderModel, EveryShortCharacterComparesAsItsHostByte)
{
    std::vector<std::string> bytes;
    for (int b = 1; b < 256; ++b) {
        std::string u(4, '\0');
        const char host = static_cast<char>(b);
        u.resize(tervik_host_to_utf8(&host, 1, &u[0], u.size()));
        bytes.push_back(u);
    }
    for (unsigned code_point = 1; code_point < 0x800; ++code_point) {
        std::string c;
        if (code_point < 0x80) {
            c = std::string(1, static_cast<char>(code_point));
        } else {
            c = {static_cast<char>(0xC0 | code_point >> 6), static_cast<char>(0x80 | (code_point & 0x3F))};
        }
        for (const std::string& text : {c, c + "b", c.substr(0, 1) + "b"})
            for (unsigned long flags : {0ul, TERVIK_IGNORECASE})
                for (const std::string& b : bytes) {
                    const int expected = model_compare(flags, text, b);
                    ASSERT_EQ(tervik_utf8_compare(flags, text.data(), text.size(), b.data(), b.size()), expected)
                        << flags << " U+" << std::hex << code_point << " '" << b << "'";
                }
    }
}

}  // namespace
