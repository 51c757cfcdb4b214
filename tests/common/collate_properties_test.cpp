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

#include "expected_charset.h"
#include "expected_collation.h"
#include "langfunc.h"

namespace {

constexpr DWORD kFlagSets[] = {0, NORM_IGNORECASE, SORT_STRINGSORT, NORM_IGNORECASE | SORT_STRINGSORT};

// The weights from the published listing; the case pairs of Windows-1251.
const auto& kWeight = tervik_test::expected_weights();
const auto& kUpper = tervik_test::expected_upper();
const auto& kLower = tervik_test::expected_lower();

bool skipped(unsigned char c) { return c == 0x27 || c == 0x2D; }

// The comparison as a sequence of steps, written for reading, not for speed.
int reference_compare(DWORD flags, const std::string& first, int first_count, const std::string& second,
                      int second_count)
{
    auto weight = [&](unsigned char c) { return kWeight[(flags & NORM_IGNORECASE) ? kUpper[c] : c]; };
    const bool word_sort = (flags & SORT_STRINGSORT) == 0;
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
                if (p1 == end1) {
                    stop = true;
                    break;
                }
            }
            while (skipped(*p2)) {
                ++p2;
                if (p2 == end2) {
                    stop = true;
                    break;
                }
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
        answer = used1 && !used2 ? -1 : used2 && !used1 ? 1
                                                        : 0;
    }
    return answer < 0 ? CSTR_LESS_THAN : answer > 0 ? CSTR_GREATER_THAN
                                                    : CSTR_EQUAL;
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
        // clang-format off
        static const unsigned char alphabet[] = {'a',  'A',  'a',  'A',  'b',  'B',  'o',  '-',  '-', '\'',
                                                 '\'', 0x00, 0xAD, 0x96, 0xE0, 0xC0, 0xB8, 0xA8, 0xE5, 0xC5,
                                                 0xFF, 0xDF, 0x83, 0x81, ' ',  '9'};
        // clang-format on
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

// Every pair of bytes at each of the first nine places of two zero-terminated
// strings, behind equal beginnings and behind beginnings of case partners, and
// before different rests: where the first steps of the comparison decide on
// the pair, pass it or hand it on (the DLL makes them a word of 4 or 8 bytes
// at a time, in an entry of its own, and must not look past a zero byte).
TEST(CompareStringA, FollowsTheReferenceOnEveryBytePairInTheFirstPlaces)
{
    const std::string small = "b\xE0o9z\xFF\xB8k", capital = "B\xC0O9Z\xDF\xA8K";
    int mismatches = 0;
    for (size_t place = 0; place <= small.size(); ++place) {
        const std::string beginning = small.substr(0, place);
        for (const std::string& other : {beginning, capital.substr(0, place)}) {
            for (int x = 0; x < 256; ++x) {
                for (int y = 0; y < 256 && mismatches < 10; ++y) {
                    const std::string a = beginning + static_cast<char>(x) + "n";
                    const std::string b = other + static_cast<char>(y) + "m";
                    for (DWORD flags : kFlagSets) {
                        const int want = reference_compare(flags, a, -1, b, -1);
                        const int got = CompareStringA(0x0427, flags, a.c_str(), -1, b.c_str(), -1);
                        if (got == want) continue;
                        ++mismatches;
                        ADD_FAILURE() << testing::PrintToString(a) << " / " << testing::PrintToString(b) << " flags "
                                      << std::hex << flags << ": got " << got << ", reference " << want;
                    }
                }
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

std::string mapped(const std::string& s, const tervik_test::Bytes& table)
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
        for (DWORD flags : kFlagSets) ASSERT_EQ(compare(flags, a, copy), CSTR_EQUAL) << testing::PrintToString(a.text);
        const Sample upper{mapped(a.text, kUpper), a.count};
        const Sample lower{mapped(a.text, kLower), a.count};
        for (DWORD flags : {NORM_IGNORECASE, NORM_IGNORECASE | SORT_STRINGSORT}) {
            ASSERT_EQ(compare(flags, a, upper), CSTR_EQUAL) << testing::PrintToString(a.text);
            ASSERT_EQ(compare(flags, lower, a), CSTR_EQUAL) << testing::PrintToString(a.text);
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
                         [&](const Sample& x, const Sample& y) { return compare(flags, x, y) == CSTR_LESS_THAN; });
        for (size_t i = 1; i < list.size(); ++i)
            ASSERT_NE(compare(flags, list[i - 1], list[i]), CSTR_GREATER_THAN)
                << "flags " << flags << " at " << i << ": " << testing::PrintToString(list[i - 1].text) << ' '
                << list[i - 1].count << " / " << testing::PrintToString(list[i].text) << ' ' << list[i].count;
    }
}

}  // namespace
