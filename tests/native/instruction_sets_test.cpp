// Every fast path against the scalar one: each export, run on each
// instruction set this CPU supports, must give the scalar path's answer
// byte for byte, on every byte at every place of a block and at every
// alignment, on text of every length from 0 to 100, and on all 65,536 code
// units.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "instruction_set_testing.h"
#include "langfunc.h"
#include "random_bytes.h"
#include "streaming.h"

namespace {

using langfunc::InstructionSet;

constexpr UINT kCodePage = TERVIK_CODE_PAGE;
constexpr int kMaxAlignment = 64;  // the widest block
constexpr uint8_t kSentinel = 0x5A;

// The best set this CPU runs, read once: asking the CPU (CPUIDs and an
// XGETBV, tens of microseconds under a VM) at each of the test's many
// hundred thousand calls cost nine tenths of its time.
InstructionSet best_set()
{
    static const InstructionSet best = langfunc::supported_instruction_set();
    return best;
}

// Each test runs once for each set faster than scalar, against the scalar
// one, and on a CPU that lacks the set says that it was skipped.
class InstructionSets : public ::testing::TestWithParam<InstructionSet> {
protected:
    void SetUp() override
    {
        if (GetParam() > best_set()) GTEST_SKIP() << "this CPU lacks " << langfunc::instruction_set_name(GetParam());
    }
};

InstructionSet tested_set()
{
    return InstructionSets::GetParam();
}

// Runs `run` on `set` and returns what it made; the best set is restored.
template <typename Run>
auto on(InstructionSet set, Run run)
{
    langfunc::testing::use_instruction_set(set);
    auto made = run();
    langfunc::testing::use_instruction_set(best_set());
    return made;
}

// One call of an export on `text` placed at `offset` in a fresh buffer: the
// whole buffer afterwards (so that a write outside shows) and the result.
struct Outcome {
    uint8_t memory[1024];
    long result;
    bool operator==(const Outcome& other) const
    {
        return result == other.result && std::memcmp(memory, other.memory, sizeof memory) == 0;
    }
};

using Call = long (*)(const uint8_t* text, int n, char* src, char* dst);

long upper_buff(const uint8_t*, int n, char*, char* dst) { return CharUpperBuffA(dst, n); }
long lower_buff(const uint8_t*, int n, char*, char* dst) { return CharLowerBuffA(dst, n); }
long upper_string(const uint8_t*, int, char*, char* dst) { return CharUpperA(dst) - dst; }
long lower_string(const uint8_t*, int, char*, char* dst) { return CharLowerA(dst) - dst; }
long to_oem_buff(const uint8_t*, int n, char* src, char* dst) { return CharToOemBuffA(src, dst, n); }
long from_oem_buff(const uint8_t*, int n, char* src, char* dst) { return OemToCharBuffA(src, dst, n); }
long to_oem_string(const uint8_t*, int, char* src, char* dst) { return CharToOemA(src, dst); }
long from_oem_string(const uint8_t*, int, char* src, char* dst) { return OemToCharA(src, dst); }
long to_oem_in_place(const uint8_t*, int, char*, char* dst) { return CharToOemA(dst, dst); }
long to_oem_buff_in_place(const uint8_t*, int n, char*, char* dst) { return CharToOemBuffA(dst, dst, n); }
long widen_counted(const uint8_t*, int n, char* src, char* dst)
{
    return MultiByteToWideChar(kCodePage, 0, src, n, reinterpret_cast<WCHAR*>(dst), n);
}
long widen_terminated(const uint8_t*, int n, char* src, char* dst)
{
    return MultiByteToWideChar(kCodePage, 0, src, -1, reinterpret_cast<WCHAR*>(dst), n + 1);
}
long widen_terminated_short_target(const uint8_t*, int n, char* src, char* dst)
{
    return MultiByteToWideChar(kCodePage, 0, src, -1, reinterpret_cast<WCHAR*>(dst), n / 2 + 1);
}
long count_terminated(const uint8_t*, int, char* src, char*)
{
    return MultiByteToWideChar(kCodePage, 0, src, -1, nullptr, 0);
}

struct Form {
    const char* name;
    Call call;
    bool terminated;    // the text gets a zero after it, and holds none
    bool wide = false;  // the destination holds code units
};

const Form kByteForms[] = {
    {"CharUpperBuffA", upper_buff, false},
    {"CharLowerBuffA", lower_buff, false},
    {"CharUpperA", upper_string, true},
    {"CharLowerA", lower_string, true},
    {"CharToOemBuffA", to_oem_buff, false},
    {"OemToCharBuffA", from_oem_buff, false},
    {"CharToOemA", to_oem_string, true},
    {"OemToCharA", from_oem_string, true},
    {"CharToOemA in place", to_oem_in_place, true},
    {"CharToOemBuffA in place", to_oem_buff_in_place, false},
    {"MultiByteToWideChar counted", widen_counted, false, true},
    {"MultiByteToWideChar -1", widen_terminated, true, true},
    {"MultiByteToWideChar -1, short target", widen_terminated_short_target, true, true},
    {"MultiByteToWideChar -1, counting", count_terminated, true, true},
};

// The source and the destination share no bytes, and each has room for
// the widest answer (two bytes a character) at every offset.
void run(const Form& form, const std::vector<uint8_t>& text, int offset, Outcome& outcome)
{
    constexpr std::size_t kHalf = sizeof outcome.memory / 2;
    static_assert(kHalf >= 2 * (100 + kMaxAlignment) + 16, "room for the longest text, widened");
    const int n = static_cast<int>(text.size());
    std::memset(outcome.memory, kSentinel, sizeof outcome.memory);
    char* src = reinterpret_cast<char*>(outcome.memory) + offset;
    char* dst = reinterpret_cast<char*>(outcome.memory) + kHalf + (form.wide ? 2 * offset : offset);
    if (n > 0) std::memcpy(src, text.data(), text.size());
    if (n > 0) std::memcpy(dst, text.data(), text.size());  // the in-place forms' text
    if (form.terminated) src[n] = dst[n] = 0;
    outcome.result = form.call(text.data(), n, src, dst);
}

void expect_same_as_scalar(const Form& form, const std::vector<uint8_t>& text, int offset, const char* what)
{
    alignas(64) static Outcome scalar, fast;
    on(InstructionSet::Scalar, [&] { return run(form, text, offset, scalar), 0; });
    const InstructionSet set = tested_set();
    on(set, [&] { return run(form, text, offset, fast), 0; });
    ASSERT_TRUE(fast == scalar) << form.name << " on set " << int(set) << ", " << what << ": length "
                                << text.size() << ", offset " << offset;
}

TEST_P(InstructionSets, EveryByteAtEveryPlaceOfTwoBlocks)
{
    for (const Form& form : kByteForms) {
        // Blocks of ordinary text, of letters from 0xC0 up, and blocks that
        // need the table throughout.
        for (const auto& [offset, background] :
             {std::pair{0, 0x61}, std::pair{7, 0x61}, std::pair{0, 0xE0}, std::pair{0, 0xB0}}) {
            std::vector<uint8_t> text(2 * kMaxAlignment + 3, static_cast<uint8_t>(background));
            for (int c = form.terminated ? 1 : 0; c < 256; ++c) {
                for (int place = 0; place < 2 * kMaxAlignment; ++place) {
                    text[place] = static_cast<uint8_t>(c);
                    expect_same_as_scalar(form, text, offset, "one byte");
                    text[place] = static_cast<uint8_t>(background);
                    if (HasFatalFailure()) return;
                }
            }
        }
    }
}

// Mostly the bytes of the arithmetic ranges and of ASCII, with one in four
// of any value, so that blocks take every way through the fast paths.
constexpr uint8_t kCommonBytes[] = {0x20, 0x2E, 0x41, 0x61, 0x7A, 0xC0, 0xDF, 0xE0, 0xEF, 0xF0, 0xFF, 0x85, 0xAB};

std::vector<uint8_t> random_text(std::size_t length, unsigned seed, bool nonzero)
{
    return tervik_test::random_text(length, seed, nonzero, {kCommonBytes, sizeof kCommonBytes, 4});
}

TEST_P(InstructionSets, RandomTextOfEveryLengthAtEveryAlignment)
{
    for (const Form& form : kByteForms) {
        for (std::size_t length = 0; length <= 100; ++length) {
            for (int offset = 0; offset < kMaxAlignment; ++offset) {
                const auto text = random_text(length, static_cast<unsigned>(1234 + length * 64 + offset), form.terminated);
                expect_same_as_scalar(form, text, offset, "random text");
                if (HasFatalFailure()) return;
            }
        }
    }
}

// Byte maps long enough that whole blocks run after the first and before
// the last, at every alignment, so that in place a block that overlaps the
// first or the last maps no byte twice.
TEST_P(InstructionSets, LongerByteTextAtEveryAlignment)
{
    constexpr std::size_t kLengths[] = {127, 128, 129, 191, 192, 193, 250};
    static_assert(sizeof Outcome::memory / 2 >= 250 + kMaxAlignment + 1, "room for the longest text");
    for (const Form& form : kByteForms) {
        if (form.wide) continue;
        for (std::size_t length : kLengths) {
            for (int offset = 0; offset < kMaxAlignment; ++offset) {
                const auto text = random_text(length, static_cast<unsigned>(4321 + length * 64 + offset), form.terminated);
                expect_same_as_scalar(form, text, offset, "longer text");
                if (HasFatalFailure()) return;
            }
        }
    }
}

// All code units in order, then a zero; the default byte and the flag with
// them, counted and terminated, at every alignment of the source.
struct Narrowed {
    std::vector<uint8_t> bytes;
    int result;
    BOOL used;
    bool operator==(const Narrowed&) const = default;
};

Narrowed narrow_all(int offset, int count, const char* default_char)
{
    std::vector<WCHAR> units(0x10000 + kMaxAlignment);
    for (int u = 0; u < 0x10000; ++u) units[offset + u] = static_cast<WCHAR>(u + 1);  // U+0000 last
    Narrowed n{std::vector<uint8_t>(0x10000 + 2 * kMaxAlignment, kSentinel), 0, 0x55};
    n.result = WideCharToMultiByte(kCodePage, 0, units.data() + offset, count,
                                   reinterpret_cast<char*>(n.bytes.data()) + offset, 0x10000, default_char, &n.used);
    return n;
}

TEST_P(InstructionSets, AllCodeUnitsAtEveryAlignment)
{
    for (int offset = 0; offset < kMaxAlignment; ++offset) {
        for (int count : {-1, 0x10000, 0xFFFF, 100}) {
            for (const char* default_char : {static_cast<const char*>(nullptr), "*"}) {
                const Narrowed scalar = on(InstructionSet::Scalar, [&] { return narrow_all(offset, count, default_char); });
                const InstructionSet set = tested_set();
                const Narrowed fast = on(set, [&] { return narrow_all(offset, count, default_char); });
                ASSERT_TRUE(fast == scalar) << "set " << int(set) << ", offset " << offset << ", count " << count;
            }
        }
    }
}

// Short runs of code units of every length, drawn from the units of the code
// page, ASCII, units without a byte and U+0000.
TEST_P(InstructionSets, CodeUnitsOfEveryLengthAtEveryAlignment)
{
    static const WCHAR common[] = {0x0041, 0x0061, 0x0020, 0x0104, 0x0161, 0x017E, 0x20AC, 0x0410, 0x00FF, 0x007F, 0x0080};
    for (int length = 0; length <= 100; ++length) {
        for (int offset = 0; offset < kMaxAlignment; ++offset) {
            std::mt19937 random(static_cast<unsigned>(4321 + length * 64 + offset));
            std::vector<WCHAR> units(length + kMaxAlignment + 1, 0);
            for (int i = 0; i < length; ++i) units[offset + i] = common[random() % sizeof common / sizeof *common];
            if (length > 0 && random() % 3 == 0) units[offset + random() % length] = 0;
            for (int count : {-1, length}) {
                for (int capacity : {length + 1, length / 2, 0}) {
                    auto narrow = [&] {
                        Narrowed n{std::vector<uint8_t>(length + 2 * kMaxAlignment + 1, kSentinel), 0, 0x55};
                        char* dst = capacity == 0 ? nullptr : reinterpret_cast<char*>(n.bytes.data()) + offset;
                        n.result = WideCharToMultiByte(kCodePage, 0, units.data() + offset, count, dst, capacity, "*", &n.used);
                        return n;
                    };
                    const Narrowed scalar = on(InstructionSet::Scalar, narrow);
                    const InstructionSet set = tested_set();
                    ASSERT_TRUE(on(set, narrow) == scalar)
                        << "set " << int(set) << ", length " << length << ", offset " << offset << ", count " << count
                        << ", capacity " << capacity;
                }
            }
        }
    }
}

// Each code unit at each place of a block of 32 (the target aligned to 64,
// so that a block of 64 holds each unit at one of two places),
// amid units that the vector rows map (ASCII, Latin-1 and Latin Extended-A
// letters) and some they hold no byte for, so that every unit meets the
// rows, the index and the default byte in one block; with and without a
// default character.
TEST_P(InstructionSets, EveryCodeUnitAtEveryPlaceOfABlock)
{
    static const WCHAR around[] = {0x0061, 0x0161, 0x00E4, 0x0020, 0x0105, 0x00FF, 0x017E, 0x0131, 0x0041, 0x00D7};
    constexpr int kBlock = 32;
    constexpr int kUnits = 0x10000 * kBlock;
    std::vector<WCHAR> units(kUnits);
    for (int i = 0; i < kUnits; ++i) units[i] = around[(i * 7 + i / kBlock) % (sizeof around / sizeof *around)];
    std::vector<uint8_t> storage(kUnits + 2 * kMaxAlignment);
    uint8_t* const dst = storage.data() + langfunc::bytes_to_alignment(storage.data(), kMaxAlignment);
    for (int place = 0; place < kBlock; ++place) {
        for (int u = 0; u < 0x10000; ++u) units[u * kBlock + place] = static_cast<WCHAR>(u == 0 ? 0x20AC : u);
        for (const char* default_char : {static_cast<const char*>(nullptr), "*"}) {
            auto narrow = [&] {
                Narrowed n{{}, 0, 0x55};
                std::memset(dst, kSentinel, kUnits + 1);
                n.result = WideCharToMultiByte(kCodePage, 0, units.data(), kUnits, reinterpret_cast<char*>(dst), kUnits,
                                               default_char, &n.used);
                n.bytes.assign(dst, dst + kUnits + 1);
                return n;
            };
            const Narrowed scalar = on(InstructionSet::Scalar, narrow);
            const InstructionSet set = tested_set();
            ASSERT_TRUE(on(set, narrow) == scalar) << "set " << int(set) << ", place " << place;
        }
        for (int u = 0; u < 0x10000; ++u) units[u * kBlock + place] = around[place % (sizeof around / sizeof *around)];
    }
}

// Long counted text in runs of 1 to 300 units, each of ASCII or of other
// units (letters of the vector rows, units without a byte, U+0000), so that
// blocks of ASCII alone and blocks with other units come by turns at every
// place: the same bytes as the scalar path's over lengths that ask for the
// source ahead and end past it, into targets at and off a line.
TEST_P(InstructionSets, LongTextOfAsciiRunsAndOtherRuns)
{
    static const WCHAR others[] = {0x0104, 0x0161, 0x00E4, 0x0080, 0x0410, 0x20AC, 0x0000};
    constexpr int kLength = 20000;
    std::mt19937 random(1257);
    std::vector<WCHAR> units(kLength);
    for (int i = 0; i < kLength;) {
        const bool ascii = random() % 2 == 0;
        for (int end = i + 1 + static_cast<int>(random() % 300); i < end && i < kLength; ++i)
            units[i] = ascii ? static_cast<WCHAR>(0x20 + random() % 0x60) : others[random() % (sizeof others / sizeof *others)];
    }
    for (int count : {kLength, kLength - 37, 4096 + 64 + 5, 300}) {
        for (int offset : {0, 1, 33}) {
            auto narrow = [&] {
                Narrowed n{std::vector<uint8_t>(kLength + 2 * kMaxAlignment, kSentinel), 0, 0x55};
                n.result = WideCharToMultiByte(kCodePage, 0, units.data(), count,
                                               reinterpret_cast<char*>(n.bytes.data()) + offset, count, "*", &n.used);
                return n;
            };
            const Narrowed scalar = on(InstructionSet::Scalar, narrow);
            const InstructionSet set = tested_set();
            ASSERT_TRUE(on(set, narrow) == scalar) << "set " << int(set) << ", count " << count << ", offset " << offset;
        }
    }
}

// Sources long enough that their targets are streamed past the caches,
// just below and at the length where that starts, counted and
// zero-terminated, to an aligned target and to one 1 byte past alignment,
// with targets that end at the zero and before it, and short zero-terminated
// sources in targets long enough to be streamed: the same bytes, and none
// written past the count.
TEST_P(InstructionSets, StreamedTargetsAroundTheThreshold)
{
    constexpr int kThreshold = static_cast<int>((langfunc::kStreamingFootprint + 2) / 3);  // units from which it streams
    constexpr int kLongest = kThreshold + 3 * 4096 + 5;
    std::mt19937 random(2024);
    std::vector<WCHAR> units(kLongest + 1, 0);
    static const WCHAR common[] = {0x0061, 0x0020, 0x0161, 0x00E4, 0x201E, 0x0410, 0x0105, 0x002E};
    for (int i = 0; i < kLongest; ++i) units[i] = common[random() % (sizeof common / sizeof *common)];
    std::vector<uint8_t> storage(kLongest + 2 * kMaxAlignment);
    uint8_t* const aligned = storage.data() + langfunc::bytes_to_alignment(storage.data(), kMaxAlignment);
    struct Case {
        int zero_at;   // where the source's zero is put (kLongest: where it already is)
        int count;     // -1 or the units passed
        int capacity;  // the target's bytes
    };
    const Case cases[] = {
        {kLongest, kThreshold - 1, kThreshold - 1},
        {kLongest, kThreshold, kThreshold},
        {kLongest, kThreshold + 33, kThreshold + 33},
        {kThreshold + 4096 + 7, -1, kLongest},
        {kLongest, -1, kLongest + 1},
        {kLongest, -1, kThreshold + 4096 + 100},
        {100, -1, kLongest},
        {5000, -1, kLongest},
    };
    for (const Case& c : cases) {
        units[c.zero_at] = 0;
        for (int misalignment : {0, 1}) {
            uint8_t* const dst = aligned + misalignment;
            auto narrow = [&] {
                Narrowed n{{}, 0, 0x55};
                std::memset(dst, kSentinel, kLongest + 1);
                n.result = WideCharToMultiByte(kCodePage, 0, units.data(), c.count, reinterpret_cast<char*>(dst),
                                               c.capacity, "*", &n.used);
                n.bytes.assign(dst, dst + kLongest + 1);
                return n;
            };
            const Narrowed scalar = on(InstructionSet::Scalar, narrow);
            const int written = scalar.result;
            ASSERT_GT(written, 0);
            for (int i = written; i <= kLongest; ++i) ASSERT_EQ(scalar.bytes[i], kSentinel) << i;
            const InstructionSet set = tested_set();
            ASSERT_TRUE(on(set, narrow) == scalar) << "set " << int(set) << ", count " << c.count << ", zero at "
                                                   << c.zero_at << ", misalignment " << misalignment;
        }
        units[c.zero_at] = c.zero_at == kLongest ? 0 : common[0];
    }
}

// Long OEM buffers are streamed once source and target together reach the
// threshold, from the target's first 32-byte boundary on: just below and
// at that length and past it, to targets at a boundary, one byte and 31
// bytes past one; the same bytes, and none written past the count.  In
// place nothing is streamed, and the bytes are mapped once.
TEST_P(InstructionSets, LongOemBuffersAroundTheStreamingThreshold)
{
    constexpr DWORD kThreshold = static_cast<DWORD>(langfunc::kStreamingFootprint / 2);
    constexpr DWORD kLongest = kThreshold + 33;
    std::vector<uint8_t> source = random_text(kLongest, 77, false);
    std::vector<uint8_t> storage(kLongest + 2 * kMaxAlignment);
    uint8_t* const aligned = storage.data() + langfunc::bytes_to_alignment(storage.data(), kMaxAlignment);
    using Buff = decltype(&CharToOemBuffA);
    const std::pair<const char*, Buff> forms[] = {{"CharToOemBuffA", CharToOemBuffA}, {"OemToCharBuffA", OemToCharBuffA}};
    for (const auto& [name, buff] : forms) {
        for (DWORD n : {kThreshold - 1, kThreshold, kLongest}) {
            for (int misalignment : {0, 1, 31, -1}) {  // -1: in place
                uint8_t* const dst = aligned + (misalignment < 0 ? 0 : misalignment);
                auto map = [&] {
                    std::memset(dst, kSentinel, kLongest + 1);
                    if (misalignment < 0) std::memcpy(dst, source.data(), n);
                    const char* src = reinterpret_cast<const char*>(misalignment < 0 ? dst : source.data());
                    buff(src, reinterpret_cast<char*>(dst), n);
                    return std::vector<uint8_t>(dst, dst + kLongest + 1);
                };
                const std::vector<uint8_t> scalar = on(InstructionSet::Scalar, map);
                for (DWORD i = n; i <= kLongest; ++i) ASSERT_EQ(scalar[i], kSentinel) << i;
                const InstructionSet set = tested_set();
                ASSERT_TRUE(on(set, map) == scalar)
                    << name << " on set " << int(set) << ", " << n << " bytes, misalignment " << misalignment;
            }
        }
    }
}

// A long OEM string into another target is streamed once the bytes mapped
// so far reach half the threshold, where the target's blocks lie on 64-byte
// boundaries as the source's do: the zero before that point and after it,
// from a source 5 bytes past a boundary, to a target as far past one (it
// streams), one byte further and in place (neither streams); the same
// bytes, and none written past the zero.
TEST_P(InstructionSets, LongOemStringsAroundTheStreamingThreshold)
{
    constexpr size_t kThreshold = langfunc::kStreamingFootprint / 2;
    constexpr size_t kLongest = kThreshold + 200;
    constexpr int kSourceOffset = 5;
    const std::vector<uint8_t> text = random_text(kLongest, 78, true);
    std::vector<uint8_t> source_storage(kLongest + 2 * kMaxAlignment), target_storage(kLongest + 2 * kMaxAlignment);
    uint8_t* const source = source_storage.data() + langfunc::bytes_to_alignment(source_storage.data(), kMaxAlignment) + kSourceOffset;
    uint8_t* const target = target_storage.data() + langfunc::bytes_to_alignment(target_storage.data(), kMaxAlignment) + kSourceOffset;
    using String = decltype(&CharToOemA);
    const std::pair<const char*, String> forms[] = {{"CharToOemA", CharToOemA}, {"OemToCharA", OemToCharA}};
    for (const auto& [name, string] : forms) {
        for (size_t zero_at : {kThreshold - 70, kThreshold + 1, kThreshold + 64, kLongest - 1}) {
            for (int misalignment : {0, 1, -1}) {  // -1: in place
                uint8_t* const src = misalignment < 0 ? target : source;
                uint8_t* const dst = target + (misalignment < 0 ? 0 : misalignment);
                auto map = [&] {
                    std::memset(target, kSentinel, kLongest + 2);
                    std::memcpy(src, text.data(), zero_at);
                    src[zero_at] = 0;
                    string(reinterpret_cast<const char*>(src), reinterpret_cast<char*>(dst));
                    return std::vector<uint8_t>(target, target + kLongest + 2);
                };
                const std::vector<uint8_t> scalar = on(InstructionSet::Scalar, map);
                const InstructionSet set = tested_set();
                ASSERT_TRUE(on(set, map) == scalar)
                    << name << " on set " << int(set) << ", zero at " << zero_at << ", misalignment " << misalignment;
            }
        }
    }
}

// A zero-terminated source whose first 64 bytes cross into the next page
// is not measured at one look: the zero early, at the crossing and past it,
// with targets at a 32-byte boundary, 30 bytes short of one and at an odd
// address, and capacities past the zero, at it and before it.
TEST_P(InstructionSets, TerminatedTextAcrossAPage)
{
    constexpr int kPage = 4096;
    std::vector<uint8_t> pages(3 * kPage);
    uint8_t* const page_end = pages.data() + langfunc::bytes_to_alignment(pages.data(), kPage) + kPage;
    for (int before_end : {30, 1}) {
        for (int zero_at : {5, 29, 30, 31, 100}) {
            uint8_t* const src = page_end - before_end;
            const auto text = random_text(zero_at, static_cast<unsigned>(zero_at * 8 + before_end), true);
            std::memcpy(src, text.data(), text.size());
            src[zero_at] = 0;
            for (int offset : {0, 2, 1}) {
                for (int capacity : {128, zero_at + 1, zero_at / 2 + 1}) {
                    auto convert = [&] {
                        Narrowed n{std::vector<uint8_t>(2 * 128 + 64, kSentinel), 0, 0};
                        uint8_t* const line = n.bytes.data() + langfunc::bytes_to_alignment(n.bytes.data(), 32);
                        auto* dst = reinterpret_cast<WCHAR*>(line + offset);
                        n.result = MultiByteToWideChar(kCodePage, 0, reinterpret_cast<const char*>(src), -1, dst,
                                                       capacity);
                        n.bytes.erase(n.bytes.begin(), n.bytes.begin() + (line - n.bytes.data()));
                        n.bytes.resize(2 * 128 + 32);  // the same bytes from the boundary, wherever it lay
                        return n;
                    };
                    const Narrowed scalar = on(InstructionSet::Scalar, convert);
                    const InstructionSet set = tested_set();
                    ASSERT_TRUE(on(set, convert) == scalar)
                        << "set " << int(set) << ", zero at " << zero_at << ", offset " << offset
                        << ", capacity " << capacity << ", " << before_end << " bytes before the page end";
                }
            }
        }
    }
}

// Long zero-terminated sources are measured and converted a piece of 4,096
// elements at a time: the zero just before, at and just after the end of a
// piece, and targets that end there too, in both directions.
TEST_P(InstructionSets, TerminatedTextAroundPieceEnds)
{
    constexpr int kPiece = langfunc::kTerminatedPiece;
    for (int zero_at : {kPiece - 1, kPiece, kPiece + 1, 2 * kPiece + 5}) {
        for (int offset : {0, 1, 9}) {
            const auto text = random_text(zero_at, static_cast<unsigned>(77 + zero_at + offset), true);
            std::vector<uint8_t> bytes(offset + zero_at + 1, 0);
            std::vector<WCHAR> units(offset + zero_at + 1, 0);
            for (int i = 0; i < zero_at; ++i) {
                bytes[offset + i] = text[i];
                units[offset + i] = static_cast<WCHAR>(i % 5 == 0 ? text[i] | 0x100 : text[i]);  // some without a byte
            }
            for (int capacity : {zero_at + 1, zero_at, kPiece, kPiece + 1}) {
                auto convert = [&] {
                    Narrowed n{std::vector<uint8_t>(3 * (zero_at + 1), kSentinel), 0, 0x55};
                    auto* widened = reinterpret_cast<WCHAR*>(n.bytes.data());
                    char* narrowed = reinterpret_cast<char*>(n.bytes.data()) + 2 * (zero_at + 1);
                    n.result = MultiByteToWideChar(kCodePage, 0, reinterpret_cast<const char*>(bytes.data()) + offset,
                                                   -1, widened, capacity);
                    n.result = n.result << 16 | WideCharToMultiByte(kCodePage, 0, units.data() + offset, -1, narrowed,
                                                                    capacity, "*", &n.used);
                    return n;
                };
                const Narrowed scalar = on(InstructionSet::Scalar, convert);
                const InstructionSet set = tested_set();
                ASSERT_TRUE(on(set, convert) == scalar)
                    << "set " << int(set) << ", zero at " << zero_at << ", offset " << offset << ", capacity " << capacity;
            }
        }
    }
}

// The AVX2 loop seeks a zero-terminated source's zero in the steps of 64
// units it converts: in a step of ASCII it packs, in either block of a step,
// and in the steps it converts without trying to pack after a step that was
// not ASCII.  The zero at every place of the first steps, in text of ASCII
// alone, of ASCII with a letter every 40 units (steps that pack and steps
// that do not, by turns) and of letters and units without a byte; targets
// that end past the zero, at it and before it.
TEST_P(InstructionSets, WideTerminatedTextWithTheZeroAtEveryPlaceOfTheFirstSteps)
{
    constexpr int kLongest = 420;
    auto ascii = [](int i) { return static_cast<WCHAR>('a' + i % 26); };
    auto sparse = [](int i) { return static_cast<WCHAR>(i % 40 == 39 ? 0x0161 : 'a' + i % 26); };
    auto dense = [](int i) { return static_cast<WCHAR>(i % 7 == 0 ? 0x0410 : i % 3 == 0 ? 0x0105
                                                                                        : 'A' + i % 26); };
    for (WCHAR (*unit)(int) : {+ascii, +sparse, +dense}) {
        for (int offset : {0, 1, 13}) {
            std::vector<WCHAR> units(offset + kLongest + 1, 0);
            for (int i = 0; i < kLongest; ++i) units[offset + i] = unit(i);
            for (int zero_at = 60; zero_at < kLongest; ++zero_at) {
                units[offset + zero_at] = 0;
                for (int capacity : {kLongest + 1, zero_at + 1, zero_at}) {
                    auto narrow = [&] {
                        Narrowed n{std::vector<uint8_t>(offset + kLongest + 1, kSentinel), 0, 0x55};
                        n.result = WideCharToMultiByte(kCodePage, 0, units.data() + offset, -1,
                                                       reinterpret_cast<char*>(n.bytes.data()) + offset, capacity, "*",
                                                       &n.used);
                        return n;
                    };
                    const Narrowed scalar = on(InstructionSet::Scalar, narrow);
                    const InstructionSet set = tested_set();
                    ASSERT_TRUE(on(set, narrow) == scalar) << "set " << int(set) << ", zero at " << zero_at
                                                           << ", offset " << offset << ", capacity " << capacity;
                }
                units[offset + zero_at] = unit(zero_at);
            }
        }
    }
}

// Runs of 1,000 bytes, each of one kind: ASCII, ASCII with letters from
// 0xC0 up, or random_text; no zero.
std::vector<uint8_t> text_of_runs(std::size_t length, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> text = random_text(length, seed, true);
    for (std::size_t run = 0; run < length; run += 1000) {
        const unsigned kind = random() % 3;
        for (std::size_t i = run; i < length && i < run + 1000 && kind < 2; ++i)
            text[i] = kind == 1 && random() % 8 == 0 ? 0xC0 + random() % 64 : 0x20 + random() % 0x5F;
    }
    return text;
}

// Long targets are streamed, from a line of the target on, once source and
// target together reach the threshold; the -1 form streams once the units
// before its pieces, or its target, do.  Lengths on both sides of it, a zero just before
// and after the first streamed line, targets at a line, 34 bytes past one
// and at an odd address, targets that end inside a block: every set stores
// the scalar path's units, and none past the target.
TEST_P(InstructionSets, LongTargetsAroundTheStreamingThreshold)
{
    constexpr int kThreshold = static_cast<int>((langfunc::kStreamingFootprint + 2) / 3);  // a byte and a unit each
    constexpr int kPiece = langfunc::kTerminatedPiece;
    constexpr int kFirstStreamedPiece = (kThreshold + kPiece - 1) / kPiece * kPiece;
    constexpr int kLongest = kFirstStreamedPiece + kPiece + 37;
    std::vector<uint8_t> text = text_of_runs(kLongest + 1, 2024);
    text[kLongest] = 0;
    struct Case {
        int count;  // -1: zero-terminated, the zero after `length` bytes
        int length;
        int capacity;
    };
    const Case cases[] = {
        {kThreshold - 1, kThreshold - 1, kThreshold - 1},
        {kThreshold, kThreshold, kThreshold},
        {kThreshold + 101, kThreshold + 101, kThreshold + 101},
        {kThreshold + 101, kThreshold + 101, kThreshold + 96},
        {-1, kLongest, kLongest + 1},
        {-1, kLongest, kLongest - 3},
        {-1, kFirstStreamedPiece + 5, kLongest + 1},  // the zero before the first streamed line
        {-1, kFirstStreamedPiece + 1000, kLongest + 1},
        {-1, 100, kLongest + 1},  // a short string in a target long enough to be streamed
        {-1, 5000, kLongest + 1},
    };
    // The target from a line on, with room for the widest offset and after.
    constexpr std::size_t kRoom = 2 * (kLongest + 1) + 128;
    std::vector<uint8_t> scalar(kRoom + 64), fast(kRoom + 64);
    for (const Case& c : cases) {
        const uint8_t replaced = text[c.length];
        if (c.count < 0) text[c.length] = 0;
        for (std::size_t offset : {0, 34, 1}) {
            auto convert = [&](std::vector<uint8_t>& memory) {
                std::memset(memory.data(), kSentinel, memory.size());
                uint8_t* line = memory.data() + langfunc::bytes_to_alignment(memory.data(), 64);
                auto* dst = reinterpret_cast<WCHAR*>(line + offset);
                const int result = MultiByteToWideChar(kCodePage, 0, reinterpret_cast<const char*>(text.data()),
                                                       c.count, dst, c.capacity);
                return std::pair{result, line};
            };
            const auto [expected, scalar_line] = on(InstructionSet::Scalar, [&] { return convert(scalar); });
            ASSERT_EQ(expected, c.count < 0 ? std::min(c.length + 1, c.capacity) : c.capacity);
            const InstructionSet set = tested_set();
            const auto [result, fast_line] = on(set, [&] { return convert(fast); });
            ASSERT_EQ(result, expected) << "set " << int(set);
            ASSERT_EQ(std::memcmp(fast_line, scalar_line, kRoom), 0)
                << "set " << int(set) << ", count " << c.count << ", capacity " << c.capacity << ", offset "
                << offset << ", length " << c.length;
        }
        text[c.length] = replaced;
    }
}

// Pairs that agree up to a place and then differ there, or end there,
// counted and terminated, under every flag that counts.
TEST_P(InstructionSets, ComparisonsOfEveryLengthAtEveryAlignment)
{
    for (int length = 0; length <= 100; ++length) {
        for (int offset = 0; offset < kMaxAlignment; offset += 3) {
            const auto text = random_text(length, static_cast<unsigned>(99 + length * 64 + offset), true);
            std::vector<char> a(length + kMaxAlignment + 2, 0), b(length + kMaxAlignment + 2, 0);
            if (length > 0) std::memcpy(a.data() + offset, text.data(), text.size());
            if (length > 0) std::memcpy(b.data() + 1, text.data(), text.size());
            std::mt19937 random(static_cast<unsigned>(length));
            const int place = length > 0 ? static_cast<int>(random() % length) : 0;
            for (char change : {'\0', '\'', '-', 'a', 'A', '\xE0', '\xC0', '\xFF'}) {
                std::vector<char> c = b;
                if (length > 0) c[1 + place] = change;
                for (DWORD flags : {0x0u, 0x1u, 0x1000u, 0x1001u}) {
                    for (int count : {-1, length, place}) {
                        auto compare = [&] {
                            return CompareStringA(0x0427, flags, a.data() + offset, count, c.data() + 1, count);
                        };
                        const int scalar = on(InstructionSet::Scalar, compare);
                        const InstructionSet set = tested_set();
                        ASSERT_EQ(on(set, compare), scalar) << "set " << int(set) << ", length " << length
                                                            << ", offset " << offset << ", flags " << flags;
                    }
                }
            }
        }
    }
}

// The comparison on every set, against the scalar one.
void expect_same_comparison(DWORD flags, const char* a, int count_a, const char* b, int count_b, const char* what)
{
    auto compare = [&] { return CompareStringA(0x0427, flags, a, count_a, b, count_b); };
    const int scalar = on(InstructionSet::Scalar, compare);
    const InstructionSet set = tested_set();
    ASSERT_EQ(on(set, compare), scalar) << "set " << int(set) << ", flags " << flags << ", " << what;
}

// Two strings that agree but for one byte: every byte value at every place
// of the first steps, two blocks after them and a few bytes more, in the
// second string or in both (the blocks test the first string's bytes for
// the full steps), zero-terminated and with the count ending at the byte
// or just before it.  The text
// around it holds letters of both alphabets in both cases and single case
// pairs, so that folding has work in every block.
TEST_P(InstructionSets, ComparisonsWithEveryByteAtEveryPlace)
{
    constexpr int kLength = 4 + 2 * 16 + 3;
    static const char pattern[] = "aBcD\xE0\xC1\xE2\xC3\xB8\xA8zZ\xFF\xDF\x9A\x8A";
    std::string background(kLength, ' ');
    for (int i = 0; i < kLength; ++i) background[i] = pattern[i % (sizeof pattern - 1)];
    for (int c = 0; c < 256; ++c) {
        for (int place = 0; place < kLength; ++place) {
            for (bool both : {false, true}) {
                std::string a = background, b = background;
                b[place] = static_cast<char>(c);
                if (both) a[place] = static_cast<char>(c);
                for (DWORD flags : {0x0u, 0x1u, 0x1000u, 0x1001u}) {
                    for (int count : {-1, place, place - 1}) {
                        expect_same_comparison(flags, a.c_str(), count, b.c_str(), count, "one byte");
                        if (HasFatalFailure())
                            FAIL() << "byte " << c << " at " << place << (both ? " in both" : "") << ", count "
                                   << count;
                    }
                }
            }
        }
    }
}

// Strings that run across a page boundary into a readable page, from every
// distance before it, agreeing up to a place and differing or ending there:
// a block may not cross the boundary, so the steps there go byte by byte.
TEST_P(InstructionSets, ComparisonsAcrossAPageBoundary)
{
    constexpr std::size_t kPage = 4096;
    constexpr int kLength = 48;
    std::vector<char> memory(5 * kPage);
    auto boundary = [&](std::size_t page) {
        const auto start = reinterpret_cast<std::uintptr_t>(memory.data());
        return memory.data() + ((start + kPage - 1) / kPage * kPage - start) + page * kPage;
    };
    const auto text = random_text(kLength, 2024, true);
    for (int before_a = 0; before_a <= 2 * 16 + 1; ++before_a) {
        for (int before_b : {0, 1, 15, 16}) {
            char* a = boundary(1) - before_a;
            char* b = boundary(3) - before_b;
            for (int place = 0; place < kLength; ++place) {
                for (char change : {'\0', '-', 'a'}) {
                    std::memcpy(a, text.data(), kLength);
                    std::memcpy(b, text.data(), kLength);
                    a[kLength] = b[kLength] = 0;
                    b[place] = change;
                    for (DWORD flags : {0x0u, 0x1u, 0x1000u, 0x1001u}) {
                        for (int count : {-1, kLength}) {
                            expect_same_comparison(flags, a, count, b, count, "across a page boundary");
                            if (HasFatalFailure())
                                FAIL() << before_a << " and " << before_b << " bytes before the boundary, change at "
                                       << place << ", count " << count;
                        }
                    }
                }
            }
        }
    }
}

// A build of the scalar set alone has none.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(InstructionSets);

// Every set of the registry after the first, scalar, which they are held to.
INSTANTIATE_TEST_SUITE_P(Paths, InstructionSets,
                         ::testing::ValuesIn(std::begin(langfunc::kInstructionSets) + 1,
                                             std::end(langfunc::kInstructionSets)),
                         [](const ::testing::TestParamInfo<InstructionSet>& info) {
                             return langfunc::instruction_set_name(info.param);
                         });

}  // namespace
