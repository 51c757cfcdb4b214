// Sixteen threads call all eighteen exports of the real DLL at once, in a
// random mix, for a set time (TERVIK_SOAK_SECONDS, 2 s by default), and check
// every result against the answer the same call gave on one thread before
// they started.  Those answers are themselves anchored to known values, so a
// wrong answer shows whether it comes from the tables or from the threads.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "expected_locale.h"
#include "langfunc.h"

namespace {

constexpr int kThreads = 16;
constexpr int kVariants = 256;  // each operation takes a variant 0..255

// FNV-1a over whatever a call gave back.
struct Digest {
    // Starts at the FNV offset basis. Since add returns the digest itself, a result and its
    // buffers chain into one value, and their order counts.
    std::uint64_t value = 0xcbf29ce484222325ull;
    Digest& add(const void* data, std::size_t n)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) value = (value ^ p[i]) * 0x100000001b3ull;
        return *this;
    }
    // Hashes the object's own bytes: an array goes in whole, but a pointer goes in as an address,
    // not as the text it points to. Addresses on the stack differ between threads and must not be
    // added.
    template <typename T>
    Digest& add(const T& v) { return add(&v, sizeof v); }
};

// One call of an export, reduced to a digest. For the same variant, run must give the same digest
// on every thread, so it may use no shared state that changes.
struct Operation {
    const char* name;
    std::function<std::uint64_t(unsigned variant)> run;
};

// A value this small is taken by CharUpperA and CharLowerA as a character and not as an address;
// the mask keeps it so.
LPSTR as_char(unsigned c) { return reinterpret_cast<LPSTR>(static_cast<std::uintptr_t>(c & 0xFF)); }

// 32 bytes that depend on the variant, all non-zero, and the terminator; on
// the stack, so that the threads meet in the DLL and not in the heap.
struct Text {
    explicit Text(unsigned variant)
    {
        // The remainder is 0 to 254, so adding 1 gives 1 to 255 and never a zero. Variant 0 starts
        // 1, 8, 15; variant 255 gives the same text again.
        for (unsigned i = 0; i < 32; ++i) bytes[i] = char(((variant + i * 7) % 255) + 1);
        bytes[32] = 0;
    }
    char* data() { return bytes; }
    const char* c_str() const { return bytes; }
    static constexpr std::size_t size() { return 32; }
    char bytes[33];
};

const char* const kWords[] = {"a", "A", "Ab", "aC", "co-op", "coop", "coo", "a-c", "ab", "it's", "its",
                              "\xB8", "\xA8", "\xE6", "\xC5", "a--b", "a-b", "", "-", "co\xAD"
                                                                                      "op"};
constexpr unsigned kWordCount = sizeof kWords / sizeof kWords[0];

template <typename Buff>
std::uint64_t buffer_form(Buff fn, unsigned variant)
{
    // The digest takes all 33 bytes, so a change to the terminator, just past the length passed,
    // shows as well.
    Text s(variant);
    s.bytes[variant % 32] = 0;  // a zero byte inside the length does not stop the pass
    return Digest().add(fn(s.data(), DWORD(s.size()))).add(s.bytes).value;
}

template <typename Translate>
std::uint64_t translated(Translate fn, unsigned variant)
{
    const Text s(variant);
    char out[40];
    // The fill gives the bytes that the call leaves alone a known value. Without it, stack
    // leftovers would differ between threads, while a write past the 33 bytes of text and
    // terminator still shows.
    std::memset(out, 0x55, sizeof out);
    return Digest().add(fn(s.c_str(), out)).add(out, sizeof out).value;
}

std::vector<Operation> operations()
{
    return {
        {"CharUpperA character", [](unsigned v) { return Digest().add(CharUpperA(as_char(v))).value; }},
        {"CharLowerA character", [](unsigned v) { return Digest().add(CharLowerA(as_char(v))).value; }},
        {"CharUpperA string", [](unsigned v) {
             Text s(v);
             // Only whether the returned pointer equals the argument is hashed, as the address
             // itself varies by thread. The export runs before the second add reads the buffer,
             // because the chain evaluates the first add beforehand.
             return Digest().add(CharUpperA(s.data()) == s.data()).add(s.c_str(), s.size()).value;
         }},
        {"CharLowerA string", [](unsigned v) {
             Text s(v);
             return Digest().add(CharLowerA(s.data()) == s.data()).add(s.c_str(), s.size()).value;
         }},
        {"CharUpperBuffA", [](unsigned v) { return buffer_form(CharUpperBuffA, v); }},
        {"CharLowerBuffA", [](unsigned v) { return buffer_form(CharLowerBuffA, v); }},
        {"IsCharAlphaA", [](unsigned v) { return Digest().add(IsCharAlphaA(CHAR(v))).value; }},
        {"IsCharUpperA", [](unsigned v) { return Digest().add(IsCharUpperA(CHAR(v))).value; }},
        {"IsCharLowerA", [](unsigned v) { return Digest().add(IsCharLowerA(CHAR(v))).value; }},
        {"CharToOemA", [](unsigned v) { return translated(CharToOemA, v); }},
        {"OemToCharA", [](unsigned v) { return translated(OemToCharA, v); }},
        {"CharToOemBuffA", [](unsigned v) {
             // The wrapper fixes the length at 32 to fit the two-argument form, so the terminator
             // is outside the length and out[32] should keep its fill.
             return translated([](LPCSTR s, LPSTR d) { return CharToOemBuffA(s, d, 32); }, v);
         }},
        {"OemToCharBuffA", [](unsigned v) {
             return translated([](LPCSTR s, LPSTR d) { return OemToCharBuffA(s, d, 32); }, v);
         }},
        {"CompareStringA", [](unsigned v) {
             // The variant is split like a number in base 20, the count of words, and its two top
             // bits choose the flags. Variant 200 compares word 0, "a", with word 10, "its", under
             // flags 0x1001.
             const char* a = kWords[v % kWordCount];
             const char* b = kWords[(v / kWordCount) % kWordCount];
             const DWORD flags = (v & 0x40 ? 0x1 : 0) | (v & 0x80 ? 0x1000 : 0);
             return Digest().add(CompareStringA(TERVIK_LANGID, flags, a, -1, b, -1)).value;
         }},
        {"GetLocaleInfoA", [](unsigned v) {
             const auto& e = tervik_test::kLocaleEntries[v % tervik_test::kLocaleEntryCount];
             char out[32];
             std::memset(out, 0x55, sizeof out);
             // Capacities 0 to 23 stay below the 32 bytes of out and take in the size query at 0
             // and buffers too small for the answer.
             const int capacity = int(v % 24);
             return Digest().add(GetLocaleInfoA(TERVIK_LANGID, e.type, out, capacity)).add(out, sizeof out).value;
         }},
        {"GetUserDefaultLangID", [](unsigned) { return Digest().add(GetUserDefaultLangID()).value; }},
        {"GetSystemDefaultLangID", [](unsigned) { return Digest().add(GetSystemDefaultLangID()).value; }},
        {"GetANSICharset", [](unsigned) { return Digest().add(GetANSICharset()).value; }},
        {"MultiByteToWideChar", [](unsigned v) {
             const Text s(v);
             WCHAR out[40] = {};
             return Digest().add(MultiByteToWideChar(v & 1 ? 1257 : 0, 0, s.c_str(), -1, out, 40)).add(out).value;
         }},
        {"WideCharToMultiByte", [](unsigned v) {
             WCHAR in[33];
             // The units run from 0x00C0 to 0x0550 (192 + 765 + 403), so none is zero and the
             // terminator below is the first one.
             for (unsigned i = 0; i < 32; ++i) in[i] = WCHAR(0x00C0 + v * 3 + i * 13);  // some have no byte
             in[32] = 0;
             char out[40];
             std::memset(out, 0x55, sizeof out);
             // Neither TRUE nor FALSE, so the digest tells a call that set the flag from one that
             // left it alone.
             BOOL used = 7;
             // The 32 units and the terminator need 33 bytes in a single-byte code page:
             // capacities 1 to 32 are too small, 33 to 39 suffice, and 0 asks for the size.
             const int n = WideCharToMultiByte(v & 1 ? 1257 : 0, 0, in, -1, out, int(v % 40), nullptr, &used);
             return Digest().add(n).add(out).add(used).value;
         }},
    };
}

// A few answers known from the tables themselves, so that the single-thread
// answers the threads are held to are right to begin with.
void check_anchors()
{
    EXPECT_EQ(CharUpperA(as_char(0xE0)), as_char(0xC0));
    EXPECT_EQ(CharLowerA(as_char(0xA3)), as_char(0xBC));
    // True is expected as exactly -1 here, not merely as non-zero.
    EXPECT_EQ(IsCharUpperA(CHAR(0xC1)), -1);
    EXPECT_EQ(IsCharLowerA(CHAR(0xC1)), 0);
    EXPECT_EQ(IsCharAlphaA(CHAR(0xB5)), 0);
    char oem[8] = {};
    EXPECT_EQ(CharToOemA("\xC0\xE0\xF0\xA8\xB8\xB9", oem), -1);
    EXPECT_EQ(std::memcmp(oem, "\x80\xA0\xE0\xF0\xF1\xFC", 6), 0);
    // CompareStringA answers 1 for less, 2 for equal and 3 for greater.
    EXPECT_EQ(CompareStringA(TERVIK_LANGID, 0, "co-op", -1, "coop", -1), 1);
    EXPECT_EQ(CompareStringA(TERVIK_LANGID, 1, "\xB8", -1, "\xA8", -1), 2);
    char locale[16] = {};
    EXPECT_EQ(GetLocaleInfoA(TERVIK_LANGID, 0x1004, locale, sizeof locale), 5);
    EXPECT_STREQ(locale, "1257");
    WCHAR wide[4] = {};
    EXPECT_EQ(MultiByteToWideChar(0, 0, "A\xC0", -1, wide, 4), 3);
    EXPECT_EQ(wide[1], 0x0104);
    char narrow[4] = {};
    BOOL used = 7;
    // Converts back the units that the call above left in wide, so the two checks must stay in
    // this order.
    EXPECT_EQ(WideCharToMultiByte(0, 0, wide, -1, narrow, 4, nullptr, &used), 3);
    EXPECT_STREQ(narrow, "A\xC0");
    EXPECT_EQ(used, 0);
    EXPECT_EQ(GetUserDefaultLangID(), 0x0427);
    EXPECT_EQ(GetSystemDefaultLangID(), 0x0427);
    EXPECT_EQ(GetANSICharset(), 186u);
}

double soak_seconds()
{
    const char* text = std::getenv("TERVIK_SOAK_SECONDS");
    // Text that is not a number reads as 0. The deadline has then passed before any thread looks
    // at it, no call is made, and the minimum at the end of the test fails.
    return text ? std::atof(text) : 2.0;
}

// Each thread writes its own tally, so counting needs no lock or atomic.
struct Tally {
    std::uint64_t calls = 0;
    std::uint64_t wrong = 0;
    std::string first_wrong;
};

TEST(Threads, SixteenThreadsCallingEveryExportGetTheAnswersOfOneThread)
{
    check_anchors();
    const auto ops = operations();
    ASSERT_EQ(ops.size(), 20u);  // the eighteen exports, two of them in two forms
    // Filled on this thread before the others exist and only read afterwards. It holds 20 × 256 =
    // 5120 digests, and making them also completes whatever the DLL prepares on a first call.
    std::vector<std::vector<std::uint64_t>> expected(ops.size(), std::vector<std::uint64_t>(kVariants));
    for (std::size_t op = 0; op < ops.size(); ++op)
        for (unsigned v = 0; v < kVariants; ++v) expected[op][v] = ops[op].run(v);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(soak_seconds());
    std::atomic<int> ready{0};
    // Sized in full beforehand, since the threads hold references into it that a reallocation
    // would break.
    std::vector<Tally> tallies(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // The generator below would stay at zero forever if seeded with it. An odd constant
            // times 1 to 16 is never zero in 32 bits and differs for each thread, so each mix is
            // its own and repeatable.
            std::uint32_t state = 0x9E3779B9u * std::uint32_t(t + 1);
            ++ready;
            while (ready.load() < kThreads) std::this_thread::yield();  // start together
            Tally& tally = tallies[t];
            while (std::chrono::steady_clock::now() < deadline) {
                // The clock is read once per 256 calls, so that the time goes into the exports.
                for (int i = 0; i < 256; ++i) {
                    state ^= state << 13, state ^= state >> 17, state ^= state << 5;
                    // The operation comes from the whole state and the variant from bits 8 to 15.
                    // State 0x12345678 gives operation 16, GetSystemDefaultLangID, with variant
                    // 0x56.
                    const std::size_t op = state % ops.size();
                    const unsigned v = (state >> 8) % kVariants;
                    ++tally.calls;
                    if (ops[op].run(v) == expected[op][v]) continue;
                    // Only the first wrong answer builds a string; later ones are just counted.
                    if (tally.wrong++ == 0) tally.first_wrong = std::string(ops[op].name) + " variant " + std::to_string(v);
                }
            }
        });
    }
    // The tallies may be read only after the joins, which make the threads' writes visible here.
    for (auto& th : threads) th.join();

    Tally total;
    for (const auto& t : tallies) {
        total.calls += t.calls;
        total.wrong += t.wrong;
        // Takes the first report in thread order, which need not be the earliest in time.
        if (total.first_wrong.empty()) total.first_wrong = t.first_wrong;
    }
    std::printf("threads: %d, seconds: %.1f, calls: %llu, wrong: %llu\n", kThreads, soak_seconds(),
                static_cast<unsigned long long>(total.calls), static_cast<unsigned long long>(total.wrong));
    EXPECT_EQ(total.wrong, 0u) << "first wrong answer: " << total.first_wrong;
    // Keeps a run that made hardly any calls from passing: the total must exceed 16 × 256 = 4096,
    // one round of each thread.
    EXPECT_GT(total.calls, std::uint64_t(kThreads) * 256);
}

}  // namespace
