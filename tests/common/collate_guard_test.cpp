// CompareStringA reads nothing it was not given: strings that end exactly
// at a no-access page, by their count or by their zero byte, under every
// flag combination, including strings that end in skipped bytes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "guarded_buffer.h"
#include "langfunc.h"

using tervik_test::GuardedBuffer;

namespace {

constexpr DWORD kFlagSets[] = {0, NORM_IGNORECASE, SORT_STRINGSORT, NORM_IGNORECASE | SORT_STRINGSORT};

// Up to 8 bytes with the zero byte: the DLL reads a word of 4 or 8 bytes at
// once where it lies within its page.
const char* const kTexts[] = {"", "a", "A", "-", "--", "'", "a-", "a'", "-a", "a--", "ab-", "abc", "co-op",
                              "coop", "coo", "A-b", "\xB8", "\xA8-", "co-ops", "Co-Op's", "cooper"};

// One text placed so that the byte after what may be read faults.
struct Placed {
    std::unique_ptr<GuardedBuffer> buffer;
    int count;
    std::string text;
};

// Exact count: the text without a terminator.  Terminated: the text and its
// zero byte, with the count -1.
Placed place(const std::string& text, bool terminated)
{
    const size_t size = text.size() + (terminated ? 1 : 0);
    auto buffer = std::make_unique<GuardedBuffer>(size);
    buffer->fill(text.c_str(), size);
    return {std::move(buffer), terminated ? -1 : static_cast<int>(text.size()), text};
}

TEST(CompareStringA, StringsEndingAtAGuardPageAreReadOnlyUpToTheirEnd)
{
    std::vector<Placed> placed;
    for (const char* text : kTexts)
        for (bool terminated : {false, true}) placed.push_back(place(text, terminated));
    for (const Placed& a : placed) {
        for (const Placed& b : placed) {
            for (DWORD flags : kFlagSets) {
                // The same comparison on ordinary memory (terminated copies) must agree.
                const int want = CompareStringA(0, flags, a.text.c_str(), a.count, b.text.c_str(), b.count);
                EXPECT_EQ(CompareStringA(0, flags, a.buffer->data(), a.count, b.buffer->data(), b.count), want)
                    << '"' << a.text << "\" " << a.count << " / \"" << b.text << "\" " << b.count << " flags "
                    << flags;
            }
        }
    }
}

TEST(CompareStringA, AZeroByteEndsTheStringEvenWithinALargerCount)
{
    GuardedBuffer counted(3);
    counted.fill("ab\0", 3);
    GuardedBuffer skips(4);
    skips.fill("a-'\0", 4);
    for (DWORD flags : kFlagSets) {
        for (int count : {3, 5, 1000}) {
            EXPECT_EQ(CompareStringA(0, flags, counted.data(), count, "ab", -1), 2) << count;
            EXPECT_EQ(CompareStringA(0, flags, counted.data(), count, counted.data(), count), 2) << count;
            EXPECT_EQ(CompareStringA(0, flags, "abc", -1, counted.data(), count), 3) << count;
        }
        // Skipping stops at the zero byte, not at the count.
        EXPECT_EQ(CompareStringA(0, flags, skips.data(), 100, skips.data(), -1), 2);
    }
}

}  // namespace
