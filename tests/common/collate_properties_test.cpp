// CompareStringA over many generated strings (fixed seed): against a plain
// step-by-step reference of the comparison, and for the properties a sort
// relies on.  The alphabet is rich in what the comparison treats specially:
// case partners, apostrophes, hyphen-minus signs, soft hyphens, zero bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <vector>

#include "langfunc.h"

namespace {

constexpr DWORD kIgnoreCase = 0x00000001;  // NORM_IGNORECASE
constexpr DWORD kStringSort = 0x00001000;  // SORT_STRINGSORT
constexpr DWORD kFlagSets[] = {0, kIgnoreCase, kStringSort, kIgnoreCase | kStringSort};
constexpr int kLess = 1, kEqual = 2, kGreater = 3;

// The collation order as the bytes in ascending weight; each row opens with
// the weight in its comment.
constexpr unsigned char kBytesByAscendingWeight[256] = {
    /*   0 */ 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14,
    /*  16 */ 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x7F, 0x98, 0x27, 0x2D, 0xAD,
    /*  32 */ 0x96, 0x97, 0x20, 0xA0, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x28,
    /*  48 */ 0x29, 0x2A, 0x2C, 0x2E, 0x2F, 0x3A, 0x3B, 0x3F, 0x40, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F, 0x60, 0x7B,
    /*  64 */ 0x7C, 0x7D, 0x7E, 0xA6, 0x91, 0x92, 0x82, 0x93, 0x94, 0x84, 0x8B, 0x9B, 0x2B, 0x3C, 0x3D, 0x3E,
    /*  80 */ 0xB1, 0xAB, 0xBB, 0xA4, 0xA7, 0xA9, 0xAC, 0xAE, 0xB0, 0xB5, 0xB6, 0xB7, 0x86, 0x87, 0x95, 0x85,
    /*  96 */ 0x89, 0x88, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x61, 0x41, 0x62, 0x42,
    /* 112 */ 0x63, 0x43, 0x64, 0x44, 0x65, 0x45, 0x66, 0x46, 0x67, 0x47, 0x68, 0x48, 0x69, 0x49, 0x6A, 0x4A,
    /* 128 */ 0x6B, 0x4B, 0x6C, 0x4C, 0x6D, 0x4D, 0x6E, 0x4E, 0xB9, 0x6F, 0x4F, 0x70, 0x50, 0x71, 0x51, 0x72,
    /* 144 */ 0x52, 0x73, 0x53, 0x74, 0x54, 0x99, 0x75, 0x55, 0x76, 0x56, 0x77, 0x57, 0x78, 0x58, 0x79, 0x59,
    /* 160 */ 0x7A, 0x5A, 0xE0, 0xC0, 0xE1, 0xC1, 0xE2, 0xC2, 0xE3, 0xC3, 0xB4, 0xA5, 0x83, 0x81, 0xE4, 0xC4,
    /* 176 */ 0x90, 0x80, 0xE5, 0xC5, 0xB8, 0xA8, 0xBA, 0xAA, 0xE6, 0xC6, 0xE7, 0xC7, 0xBE, 0xBD, 0xE8, 0xC8,
    /* 192 */ 0xB3, 0xB2, 0xBF, 0xAF, 0xE9, 0xC9, 0xBC, 0xA3, 0xEA, 0xCA, 0x9D, 0x8D, 0xEB, 0xCB, 0x9A, 0x8A,
    /* 208 */ 0xEC, 0xCC, 0xED, 0xCD, 0x9C, 0x8C, 0xEE, 0xCE, 0xEF, 0xCF, 0xF0, 0xD0, 0xF1, 0xD1, 0xF2, 0xD2,
    /* 224 */ 0x9E, 0x8E, 0xF3, 0xD3, 0xA2, 0xA1, 0xF4, 0xD4, 0xF5, 0xD5, 0xF6, 0xD6, 0xF7, 0xD7, 0x9F, 0x8F,
    /* 240 */ 0xF8, 0xD8, 0xF9, 0xD9, 0xFA, 0xDA, 0xFB, 0xDB, 0xFC, 0xDC, 0xFD, 0xDD, 0xFE, 0xDE, 0xFF, 0xDF,
};

struct Tables {
    int weight[256];
    unsigned char upper[256];
    unsigned char lower[256];
};

// The weights from the listing; the case pairs of Windows-1251.
Tables make_tables()
{
    Tables t{};
    for (int k = 0; k < 256; ++k) t.weight[kBytesByAscendingWeight[k]] = k;
    for (int c = 0; c < 256; ++c) t.upper[c] = t.lower[c] = static_cast<unsigned char>(c);
    auto pair = [&](int capital, int small) {
        t.upper[small] = static_cast<unsigned char>(capital);
        t.lower[capital] = static_cast<unsigned char>(small);
    };
    for (int c = 0x41; c <= 0x5A; ++c) pair(c, c + 0x20);
    for (int c = 0xC0; c <= 0xDF; ++c) pair(c, c + 0x20);
    const int singles[][2] = {{0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
                              {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
                              {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE}};
    for (const auto& p : singles) pair(p[0], p[1]);
    return t;
}

const Tables kTables = make_tables();

bool skipped(unsigned char c) { return c == 0x27 || c == 0x2D; }

// The comparison as a sequence of steps, written for reading, not for speed.
int reference_compare(DWORD flags, const std::string& first, int first_count, const std::string& second,
                      int second_count)
{
    auto weight = [&](unsigned char c) { return kTables.weight[(flags & kIgnoreCase) ? kTables.upper[c] : c]; };
    const bool word_sort = (flags & kStringSort) == 0;
    const auto* p1 = reinterpret_cast<const unsigned char*>(first.c_str());
    const auto* p2 = reinterpret_cast<const unsigned char*>(second.c_str());
    // A negative count: no end position.
    const unsigned char* end1 = first_count >= 0 ? p1 + first_count : nullptr;
    const unsigned char* end2 = second_count >= 0 ? p2 + second_count : nullptr;
    int main_difference = 0, remembered = 0;
    bool stop = false;
    while (p1 != end1 && p2 != end2) {
        if (word_sort) {
            if (remembered == 0) remembered = weight(*p1) - weight(*p2);
            while (skipped(*p1)) {
                ++p1;
                if (p1 == end1) { stop = true; break; }
            }
            while (skipped(*p2)) {
                ++p2;
                if (p2 == end2) { stop = true; break; }
            }
            if (stop) break;
        }
        main_difference = weight(*p1) - weight(*p2);
        if (main_difference != 0 || *p1 == 0 || *p2 == 0) break;
        ++p1;
        ++p2;
    }
    int answer = main_difference != 0 ? main_difference : remembered;
    if (answer == 0) {
        const bool used1 = p1 == end1 || *p1 == 0;
        const bool used2 = p2 == end2 || *p2 == 0;
        answer = used1 && !used2 ? -1 : used2 && !used1 ? 1 : 0;
    }
    return answer < 0 ? kLess : answer > 0 ? kGreater : kEqual;
}

// A string and a count to pass with it; a std::string always has its zero
// byte behind its contents, so every count here is a valid one.
struct Sample {
    std::string text;
    int count;
};

class Generator {
public:
    explicit Generator(unsigned seed) : random_(seed) {}

    std::string text(int max_length)
    {
        static const unsigned char alphabet[] = {'a',  'A',  'a',  'A',  'b',  'B',  'o',  '-',  '-', '\'',
                                                 '\'', 0x00, 0xAD, 0x96, 0xE0, 0xC0, 0xB8, 0xA8, 0xE5, 0xC5,
                                                 0xFF, 0xDF, 0x83, 0x81, ' ',  '9'};
        std::string s(pick(max_length + 1), '\0');
        for (char& c : s) c = static_cast<char>(alphabet[pick(sizeof alphabet)]);
        return s;
    }

    // -1 and other negative counts, 0, short, exact, and one more than the
    // contents (the count then covers the zero byte).
    int count_for(const std::string& s)
    {
        const int size = static_cast<int>(s.size());
        switch (pick(7)) {
        case 0: return -1;
        case 1: return pick(2) ? -2 : INT_MIN;
        case 2: return 0;
        case 3: return pick(size + 1);
        case 4: return size + 1;
        default: return size;
        }
    }

    Sample sample(int max_length)
    {
        Sample s{text(max_length), 0};
        s.count = count_for(s.text);
        return s;
    }

    int pick(size_t n) { return static_cast<int>(std::uniform_int_distribution<size_t>(0, n - 1)(random_)); }

private:
    std::mt19937 random_;
};

int compare(DWORD flags, const Sample& a, const Sample& b)
{
    return CompareStringA(0x0427, flags, a.text.c_str(), a.count, b.text.c_str(), b.count);
}

TEST(CompareStringA, FollowsTheStepByStepReferenceOnGeneratedStrings)
{
    Generator generator(1234);
    int mismatches = 0;
    for (int trial = 0; trial < 100000 && mismatches < 10; ++trial) {
        Sample a = generator.sample(8);
        Sample b = generator.sample(8);
        // Shared beginnings make the later steps, where the word sort's
        // rules act, the common case.
        if (generator.pick(2)) b.text = a.text.substr(0, generator.pick(a.text.size() + 1)) + b.text;
        if (generator.pick(2)) b.count = b.count < 0 ? b.count : static_cast<int>(b.text.size());
        for (DWORD flags : kFlagSets) {
            const int want = reference_compare(flags, a.text, a.count, b.text, b.count);
            const int got = compare(flags, a, b);
            if (got != want) {
                ++mismatches;
                ADD_FAILURE() << testing::PrintToString(a.text) << ' ' << a.count << " / "
                              << testing::PrintToString(b.text) << ' ' << b.count << " flags " << std::hex << flags
                              << ": got " << got << ", reference " << want;
            }
        }
    }
}

TEST(CompareStringA, SwappingTheStringsMirrorsTheResult)
{
    Generator generator(1235);
    for (int trial = 0; trial < 20000; ++trial) {
        const Sample a = generator.sample(6), b = generator.sample(6);
        for (DWORD flags : kFlagSets)
            ASSERT_EQ(compare(flags, a, b) + compare(flags, b, a), 4)
                << testing::PrintToString(a.text) << ' ' << a.count << " / " << testing::PrintToString(b.text) << ' '
                << b.count << " flags " << flags;
    }
}

std::string mapped(const std::string& s, const unsigned char (&table)[256])
{
    std::string out = s;
    for (char& c : out) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
    return out;
}

TEST(CompareStringA, AStringEqualsItselfAndUnderIgnoreCaseItsCaseForms)
{
    Generator generator(1236);
    for (int trial = 0; trial < 20000; ++trial) {
        const Sample a = generator.sample(10);
        // A copy at another address, so that nothing can pass for equal by its address.
        const Sample copy = a;
        for (DWORD flags : kFlagSets) ASSERT_EQ(compare(flags, a, copy), kEqual) << testing::PrintToString(a.text);
        const Sample upper{mapped(a.text, kTables.upper), a.count};
        const Sample lower{mapped(a.text, kTables.lower), a.count};
        for (DWORD flags : {kIgnoreCase, kIgnoreCase | kStringSort}) {
            ASSERT_EQ(compare(flags, a, upper), kEqual) << testing::PrintToString(a.text);
            ASSERT_EQ(compare(flags, lower, a), kEqual) << testing::PrintToString(a.text);
        }
    }
}

TEST(CompareStringA, SortingByItLeavesEveryNeighbourPairInOrder)
{
    Generator generator(1237);
    for (DWORD flags : kFlagSets) {
        std::vector<Sample> list;
        for (int i = 0; i < 3000; ++i) list.push_back(generator.sample(6));
        std::stable_sort(list.begin(), list.end(),
                         [&](const Sample& x, const Sample& y) { return compare(flags, x, y) == kLess; });
        for (size_t i = 1; i < list.size(); ++i)
            ASSERT_NE(compare(flags, list[i - 1], list[i]), kGreater)
                << "flags " << flags << " at " << i << ": " << testing::PrintToString(list[i - 1].text) << ' '
                << list[i - 1].count << " / " << testing::PrintToString(list[i].text) << ' ' << list[i].count;
    }
}

}  // namespace
