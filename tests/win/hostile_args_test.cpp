// Every export of the real DLL under hostile arguments: counts and
// capacities of 0, -1, -2, INT_MIN and INT_MAX, null pointers where nothing
// may be read, unaligned buffers, every flag and type bit, locales across the
// 32-bit range, character arguments with junk in their high bits.  Each case
// must give its exact answer without a fault, and touch nothing outside what
// it was given: inputs end at a no-access page, and addresses that must not
// be used at all point right at one.  Each case is a test of its own, named
// after what it tries, so that one can be run alone, e.g.
//   hostile_args_test.exe --gtest_filter='*/CompareStringA_cox2Dop_coo_count_INT_MAX'
#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "collate_cases.h"
#include "expected_locale.h"
#include "guarded_buffer.h"
#include "langfunc.h"
#include "export_calls.h"

using tervik_test::GuardedBuffer;
using tervik_test::Word;

namespace {

constexpr int kHostileNonPositive[] = {0, -1, -2, INT_MIN};
constexpr DWORD kHostileLengths[] = {0, 0xFFFFFFFF, 0xFFFFFFFE, 0x80000000};
// What a caller may leave above the low 8 bits of a character argument: the
// rest of the 32-bit slot on x86, the rest of the 64-bit register on x64.
// clang-format off
constexpr Word kCharacterJunk[] = {
    0x100, 0xFFFFFF00u, 0x12345600u, 0x80000000u,
#if defined(__x86_64__)
    0xFFFFFFFFFFFFFF00u, 0x1234567800000000u, 0x8000000000000000u, 0x0000000100000000u,
#endif
};
// clang-format on

struct Case {
    std::string name;           // a test name: letters, digits and underscores
    std::function<void()> run;  // makes the call and checks it with EXPECT_*
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// The name of the case being run, for the report of a fault.
const char* current_case = "";

LONG CALLBACK report_fault(EXCEPTION_POINTERS* info)
{
    const DWORD code = info->ExceptionRecord->ExceptionCode;
    if (code != EXCEPTION_ACCESS_VIOLATION && code != EXCEPTION_STACK_OVERFLOW) return EXCEPTION_CONTINUE_SEARCH;
    std::fprintf(stderr, "fault 0x%08lx in case: %s\n", code, current_case);
    std::fflush(stderr);
    ExitProcess(3);
}

// An address whose first byte is a no-access page: any read or write faults.
char* untouchable()
{
    static GuardedBuffer page(0);
    return page.data();
}
WCHAR* untouchable_units() { return reinterpret_cast<WCHAR*>(untouchable()); }

// `text` and its terminator, the terminator being the last readable byte; so
// a text of even length starts at an odd address.
struct GuardedText {
    GuardedText(const std::string& text) : buffer(text.size() + 1) { buffer.fill(text.c_str(), text.size() + 1); }
    char* data() { return buffer.data(); }
    GuardedBuffer buffer;
};

Word address(const void* p) { return reinterpret_cast<Word>(p); }

// UTF-16 code units that end at a no-access page.  When `unaligned` they
// start at an odd address: the page boundary is even, so one spare byte then
// lies between the last unit and the page, and a read of the unit after the
// last still reaches into the page.
struct GuardedUnits {
    GuardedUnits(const std::vector<WCHAR>& units, bool unaligned)
        : buffer(units.size() * sizeof(WCHAR) + (unaligned ? 1 : 0))
    {
        if (!units.empty()) std::memcpy(buffer.bytes(), units.data(), units.size() * sizeof(WCHAR));
        EXPECT_EQ(address(data()) % 2, unaligned ? 1u : 0u) << "the units are not where the case says";
    }
    WCHAR* data() { return reinterpret_cast<WCHAR*>(buffer.bytes()); }
    GuardedBuffer buffer;
};

std::string hex(std::uint64_t v)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(v));
    return text;
}

// A count or capacity in a test name: INT_MIN, INT_MAX, m2 for -2.
std::string count_name(int n)
{
    if (n == INT_MIN) return "INT_MIN";
    if (n == INT_MAX) return "INT_MAX";
    return n < 0 ? "m" + std::to_string(-n) : std::to_string(n);
}

// A text in a test name: its letters and digits, other bytes in hex.
std::string text_name(const char* text)
{
    if (*text == 0) return "empty";
    std::string name;
    for (const char* p = text; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (std::isalnum(c) && c < 0x80) {
            name += static_cast<char>(c);
        } else {
            char code[4];
            std::snprintf(code, sizeof code, "x%02X", c);
            name += code;
        }
    }
    return name;
}

const char* pointer_name(const void* p) { return p == nullptr ? "null" : "no_access"; }

// --- case mapping and letter classes ------------------------------------------

void add_case_mapping(std::vector<Case>& cases)
{
    // Lengths of zero or less touch nothing, even at a null or no-access
    // address, and come back as passed.
    for (DWORD length : kHostileLengths) {
        for (char* buffer : {static_cast<char*>(nullptr), untouchable()}) {
            cases.emplace_back("CharUpperBuffA_CharLowerBuffA_length_" + hex(length) + "_" + pointer_name(buffer), [=] {
                EXPECT_EQ(CharUpperBuffA(buffer, length), length);
                EXPECT_EQ(CharLowerBuffA(buffer, length), length);
            });
        }
    }
    // A buffer at an odd address that ends at the guard, with zero bytes
    // inside: exactly its length is mapped.
    cases.emplace_back("CharUpperBuffA_unaligned_zero_bytes_inside", [] {
        GuardedBuffer b(5);
        b.fill("a\0b\xE0\xFF", 5);
        EXPECT_EQ(CharUpperBuffA(b.data(), 5), 5u);
        EXPECT_EQ(std::memcmp(b.data(), "A\0B\xC0\xDF", 5), 0);
        EXPECT_EQ(CharLowerBuffA(b.data(), 5), 5u);
        EXPECT_EQ(std::memcmp(b.data(), "a\0b\xE0\xFF", 5), 0);
    });
    // Arguments below 0x100 are characters: no memory is touched.
    struct Mapped {
        Word c, up, down;
    };
    for (const Mapped m : {Mapped{0x00, 0x00, 0x00}, Mapped{0x61, 0x41, 0x61}, Mapped{0xE0, 0xC0, 0xE0},
                           Mapped{0xA3, 0xA3, 0xBC}, Mapped{0xFF, 0xDF, 0xFF}, Mapped{0xB5, 0xB5, 0xB5}}) {
        cases.emplace_back("CharUpperA_CharLowerA_character_" + hex(m.c), [=] {
            EXPECT_EQ(address(CharUpperA(reinterpret_cast<LPSTR>(static_cast<std::uintptr_t>(m.c)))), m.up);
            EXPECT_EQ(address(CharLowerA(reinterpret_cast<LPSTR>(static_cast<std::uintptr_t>(m.c)))), m.down);
        });
    }
    // Anything from 0x100 up is an address: strings at the guard, the empty
    // one included, are mapped up to the terminator and no further.
    for (const char* text : {"", "a", "Ab\xE0\xA8z"}) {
        cases.emplace_back("CharUpperA_CharLowerA_string_" + text_name(text), [=] {
            GuardedText s(text);
            EXPECT_EQ(CharUpperA(s.data()), s.data());
            EXPECT_EQ(CharLowerA(s.data()), s.data());
            EXPECT_EQ(std::strlen(s.data()), std::strlen(text));
        });
    }
    // Only the low byte of a character argument counts.
    const std::pair<const char*, FARPROC> classes[] = {
        {"IsCharAlphaA", GetProcAddress(GetModuleHandleA("tervik.dll"), "IsCharAlphaA")},
        {"IsCharUpperA", GetProcAddress(GetModuleHandleA("tervik.dll"), "IsCharUpperA")},
        {"IsCharLowerA", GetProcAddress(GetModuleHandleA("tervik.dll"), "IsCharLowerA")},
    };
    for (const auto& [name, fn] : classes) {
        cases.emplace_back(std::string(name) + "_high_bits_ignored", [name = name, fn = fn] {
            ASSERT_NE(fn, nullptr) << name;
            for (Word c = 0; c < 256; ++c) {
                const auto plain = tervik_test::call_export(reinterpret_cast<const void*>(fn), {c});
                ASSERT_TRUE(std::uint32_t(plain.value) == 0 || std::uint32_t(plain.value) == 0xFFFFFFFFu) << hex(c);
                for (Word junk : kCharacterJunk) {
                    const Word arg = c | junk;
                    const auto r = tervik_test::call_export(reinterpret_cast<const void*>(fn), {arg});
                    ASSERT_EQ(std::uint32_t(r.value), std::uint32_t(plain.value)) << hex(arg);
                    ASSERT_EQ(r.broken, "") << hex(arg);
                }
            }
        });
    }
}

#if defined(__x86_64__)
// A read-write page at a multiple of 4 GiB, with only reserved (no-access)
// memory below it: its addresses have low 32 bits below 0x100, like
// characters.
char* page_at_4_gib()
{
    static char* page = [] {
        constexpr Word kGranularity = 0x10000;  // of reservations
        for (Word high = 1; high < 64; ++high) {
            void* region = VirtualAlloc(reinterpret_cast<void*>((high << 32) - kGranularity), 2 * kGranularity,
                                        MEM_RESERVE, PAGE_NOACCESS);
            if (!region) continue;
            return static_cast<char*>(VirtualAlloc(reinterpret_cast<void*>(high << 32), 4096, MEM_COMMIT, PAGE_READWRITE));
        }
        return static_cast<char*>(nullptr);
    }();
    return page;
}

// On x64 CharUpperA/CharLowerA decide on the whole 64-bit value: with any bit
// above 31 set it is an address, whatever its low 32 bits say.
void add_full_width_addresses(std::vector<Case>& cases)
{
    struct Mapped {
        const char* text;
        const char* upper;
        const char* lower;
    };
    for (Word offset : {0x0u, 0x41u, 0xFFu}) {
        for (const Mapped m : {Mapped{"", "", ""}, Mapped{"a\xE0", "A\xC0", "a\xE0"},
                               Mapped{"Ab\xE0\xA8z", "AB\xC0\xA8Z", "ab\xE0\xB8z"}}) {
            cases.emplace_back("CharUpperA_CharLowerA_string_at_4_GiB_plus_" + hex(offset) + "_" + text_name(m.text), [=] {
                char* page = page_at_4_gib();
                ASSERT_NE(page, nullptr) << "no free page at a multiple of 4 GiB";
                char* s = page + offset;
                ASSERT_LT(address(s) & 0xFFFFFFFFu, 0x100u);
                std::strcpy(s, m.text);
                EXPECT_EQ(CharUpperA(s), s);
                EXPECT_STREQ(s, m.upper);
                EXPECT_EQ(CharLowerA(s), s);
                EXPECT_STREQ(s, m.lower);
            });
        }
    }
}
#endif

// --- ANSI/OEM translation ---------------------------------------------------------

void add_oem(std::vector<Case>& cases)
{
    for (DWORD length : kHostileLengths) {
        for (char* p : {static_cast<char*>(nullptr), untouchable()}) {
            cases.emplace_back("CharToOemBuffA_OemToCharBuffA_length_" + hex(length) + "_" + pointer_name(p), [=] {
                EXPECT_EQ(CharToOemBuffA(p, p, length), -1);
                EXPECT_EQ(OemToCharBuffA(p, p, length), -1);
            });
        }
    }
    // The string forms read up to the terminator at the guard and write into a
    // target that ends at a guard one byte after the translated bytes.
    for (const char* text : {"", "\xC0", "A\xE0\x80\x96\xB5"}) {
        cases.emplace_back("CharToOemA_OemToCharA_string_of_" + std::to_string(std::strlen(text)), [=] {
            GuardedText source(text);
            GuardedBuffer target(std::strlen(text) + 1);
            EXPECT_EQ(CharToOemA(source.data(), target.data()), -1);
            EXPECT_EQ(OemToCharA(source.data(), target.data()), -1);
            EXPECT_EQ(CharToOemA(source.data(), source.data()), -1);
            EXPECT_EQ(source.data()[std::strlen(text)], 0);
        });
    }
    cases.emplace_back("CharToOemBuffA_zero_bytes_inside_exact_length", [] {
        GuardedBuffer source(4), target(4);
        source.fill("A\0\xC0\x98", 4);
        EXPECT_EQ(CharToOemBuffA(source.data(), target.data(), 4), -1);
        EXPECT_EQ(std::memcmp(target.data(), "A\0\x80\x5F", 4), 0);
    });
}

// --- CompareStringA -------------------------------------------------------------------

int compare(DWORD flags, const char* a, int na, const char* b, int nb, LCID locale = TERVIK_LANGID)
{
    return CompareStringA(locale, flags, a, na, b, nb);
}

void add_compare(std::vector<Case>& cases)
{
    const char* const texts[] = {"", "a", "abc", "abcd", "co-op", "coo"};
    constexpr int kCounts[] = {-1, -2, INT_MIN, INT_MAX};
    // Counts that do not end a string before its terminator give what -1
    // gives; the strings end at the guard, so a read past the terminator faults.
    for (const char* a : texts) {
        for (const char* b : texts) {
            for (int count : kCounts) {
                cases.emplace_back("CompareStringA_" + text_name(a) + "_" + text_name(b) + "_count_" + count_name(count), [=] {
                    GuardedText sa(a), sb(b);
                    for (DWORD flags : {0x0u, 0x1u, 0x1000u, 0x1001u}) {
                        const int expected = compare(flags, a, -1, b, -1);
                        ASSERT_GE(expected, 1);
                        ASSERT_LE(expected, 3);
                        EXPECT_EQ(compare(flags, sa.data(), count, sb.data(), -1), expected);
                        EXPECT_EQ(compare(flags, sa.data(), -1, sb.data(), count), expected);
                        EXPECT_EQ(compare(flags, sa.data(), count, sb.data(), count), expected);
                    }
                });
            }
        }
    }
    // A few answers of the collation itself under the same hostile counts.
    // clang-format off
    static constexpr tervik_test::CollateCase kRows[] = {
        {"a", INT_MAX, "A", INT_MAX, 0, 1},      {"a", INT_MIN, "A", -2, 0x1, 2},
        {"abc", INT_MAX, "abcd", -1, 0, 1},      {"abcd", 3, "abc", INT_MAX, 0, 2},
        {"co-op", 5, "coo", 3, 0, 1},            {"co-op", INT_MAX, "coo", INT_MAX, 0, 3},
        {"-", INT_MIN, "", INT_MAX, 0, 3},       {"a-c", -2, "ab", INT_MAX, 0x1000, 1},
    };
    // clang-format on
    for (const tervik_test::CollateCase& r : kRows) {
        const std::string name = "CompareStringA_row_" + text_name(r.first) + "_" + count_name(r.first_count) + "_" +
                                 text_name(r.second) + "_" + count_name(r.second_count);
        cases.emplace_back(name, [r] {
            GuardedText sa(r.first), sb(r.second);
            EXPECT_EQ(compare(r.flags, sa.data(), r.first_count, sb.data(), r.second_count), r.result);
            EXPECT_EQ(compare(r.flags, sb.data(), r.second_count, sa.data(), r.first_count), 4 - r.result);
        });
    }
    // A count of 0 reads nothing: a null or no-access address is an empty string.
    for (const char* p : {static_cast<const char*>(nullptr), static_cast<const char*>(untouchable())}) {
        cases.emplace_back(std::string("CompareStringA_count_0_at_") + pointer_name(p), [=] {
            GuardedText x("x");
            EXPECT_EQ(compare(0, p, 0, p, 0), 2);
            EXPECT_EQ(compare(0, p, 0, x.data(), -1), 1);
            EXPECT_EQ(compare(0, x.data(), -1, p, 0), 3);
            EXPECT_EQ(compare(0, x.data(), 1, p, 0), 3);
        });
    }
    // Every flag bit, and locales across the 32-bit range, change nothing but
    // what NORM_IGNORECASE and SORT_STRINGSORT change.
    cases.emplace_back("CompareStringA_every_flag_bit_and_locale", [] {
        const char* pairs[][2] = {{"a", "A"}, {"a-c", "ab"}, {"co-op", "coop"}, {"Ab", "aC"}};
        for (const auto& p : pairs) {
            for (int bit = 0; bit < 32; ++bit) {
                const DWORD flags = 1u << bit;
                ASSERT_EQ(compare(flags, p[0], -1, p[1], -1), compare(flags & (NORM_IGNORECASE | SORT_STRINGSORT), p[0], -1, p[1], -1)) << bit;
            }
            for (std::uint64_t locale = 0; locale <= 0xFFFFFFFFull; locale += 0x01010101ull)
                ASSERT_EQ(compare(0, p[0], -1, p[1], -1, LCID(locale)), compare(0, p[0], -1, p[1], -1)) << hex(LCID(locale));
        }
    });
}

// --- GetLocaleInfoA ------------------------------------------------------------------------

// What the rules give for a type: the entry's size, or 0 when there is none.
int entry_size(LCTYPE type)
{
    const LCTYPE t = type & 0x7FFFFFFFu;
    for (const auto& e : tervik_test::kLocaleEntries)
        if (e.type == t) return e.size;
    return 0;
}

void add_locale_info(std::vector<Case>& cases)
{
    // Capacities of zero or less only ask the size: the buffer is never used.
    for (int capacity : kHostileNonPositive) {
        cases.emplace_back("GetLocaleInfoA_capacity_" + count_name(capacity), [=] {
            EXPECT_EQ(GetLocaleInfoA(TERVIK_LANGID, 0x02, nullptr, capacity), 11);
            EXPECT_EQ(GetLocaleInfoA(TERVIK_LANGID, 0x02, untouchable(), capacity), 11);
        });
    }
    // INT_MAX writes only the entry, into a buffer of exactly its size at an
    // odd address.
    cases.emplace_back("GetLocaleInfoA_capacity_INT_MAX_every_entry", [] {
        for (const auto& e : tervik_test::kLocaleEntries) {
            GuardedBuffer out(e.size);
            ASSERT_EQ(GetLocaleInfoA(TERVIK_LANGID, e.type, out.data(), INT_MAX), e.size) << e.name();
            ASSERT_EQ(std::memcmp(out.data(), e.value, e.size), 0) << e.name();
        }
    });
    // Every type bit alone and on top of a good type; a refused type never
    // touches the buffer.
    cases.emplace_back("GetLocaleInfoA_every_LCTYPE_bit", [] {
        for (int bit = 0; bit < 32; ++bit) {
            for (LCTYPE base : {0x0u, 0x02u, 0x1004u}) {
                const LCTYPE type = base | (1u << bit);
                const int size = entry_size(type);
                EXPECT_EQ(GetLocaleInfoA(TERVIK_LANGID, type, nullptr, 0), size) << hex(type);
                if (size == 0) {
                    EXPECT_EQ(GetLocaleInfoA(TERVIK_LANGID, type, untouchable(), 64), 0) << hex(type);
                } else {
                    GuardedBuffer out(size);
                    EXPECT_EQ(GetLocaleInfoA(TERVIK_LANGID, type, out.data(), size), size) << hex(type);
                }
            }
        }
    });
    // Locales across the 32-bit range: only the low ten bits count.
    cases.emplace_back("GetLocaleInfoA_locales_across_the_32_bit_range", [] {
        for (std::uint64_t step = 0; step <= 0xFFFFFFFFull; step += 0x00FEDCBBull) {
            for (LCID low : {0x27u, 0x427u, 0x827u, 0x400u, 0x800u, 0u, 0x3FFu, 0x26u}) {
                const LCID locale = (LCID(step) & ~0x3FFu) | (low & 0x3FFu);
                const int expected = (locale & 0x3FF) == 0x27 ? 11 : 0;
                ASSERT_EQ(GetLocaleInfoA(locale, 0x02, nullptr, 0), expected) << hex(locale);
                if (expected == 0) {
                    ASSERT_EQ(GetLocaleInfoA(locale, 0x02, untouchable(), 64), 0) << hex(locale);
                }
            }
        }
        for (LCID low = 0; low < 0x400; ++low)
            ASSERT_EQ(GetLocaleInfoA(0xABCDE000u | low, 0x1004, nullptr, 0), low == 0x27 ? 5 : 0) << hex(low);
    });
}

// --- MultiByteToWideChar and WideCharToMultiByte ------------------------------------------------

void add_to_wide(std::vector<Case>& cases)
{
    // Source counts that convert nothing read nothing; capacities below zero
    // store nothing.
    for (int count : {0, -2, INT_MIN}) {
        cases.emplace_back("MultiByteToWideChar_source_count_" + count_name(count), [=] {
            EXPECT_EQ(MultiByteToWideChar(0, 0, untouchable(), count, untouchable_units(), 8), 0);
            EXPECT_EQ(MultiByteToWideChar(1257, 0, nullptr, count, nullptr, 0), 0);
        });
    }
    for (int capacity : {-1, -2, INT_MIN}) {
        cases.emplace_back("MultiByteToWideChar_capacity_" + count_name(capacity), [=] {
            GuardedText source("A\xC0");
            EXPECT_EQ(MultiByteToWideChar(0, 0, source.data(), -1, untouchable_units(), capacity), 0);
            EXPECT_EQ(MultiByteToWideChar(0, 0, source.data(), 2, nullptr, capacity), 0);
        });
    }
    // Refused code pages read and write nothing at all.
    for (UINT page : {1u, 2u, 3u, 775u, 1251u, 65001u, 0xFFFFFFFFu}) {
        cases.emplace_back("MultiByteToWideChar_code_page_" + std::to_string(page), [=] {
            EXPECT_EQ(MultiByteToWideChar(page, 0, untouchable(), -1, untouchable_units(), 8), 0);
            EXPECT_EQ(MultiByteToWideChar(page, 0, nullptr, 5, nullptr, 0), 0);
        });
    }
    // Capacity 0 counts only, with a null target; INT_MAX writes the string
    // and its terminator into an unaligned target of exactly that size.
    for (bool unaligned : {false, true}) {
        cases.emplace_back(std::string("MultiByteToWideChar_capacity_0_and_INT_MAX") + (unaligned ? "_unaligned" : ""), [=] {
            GuardedText source("A\xC0");
            EXPECT_EQ(MultiByteToWideChar(0, 0, source.data(), -1, nullptr, 0), 3);
            GuardedUnits target({0x5555, 0x5555, 0x5555}, unaligned);
            ASSERT_EQ(MultiByteToWideChar(0, 0, source.data(), -1, target.data(), INT_MAX), 3);
            const WCHAR expected[] = {0x0041, 0x0104, 0x0000};
            EXPECT_EQ(std::memcmp(target.data(), expected, sizeof expected), 0);
        });
    }
    cases.emplace_back("MultiByteToWideChar_every_flag_bit", [] {
        GuardedText source("A\xC0\x80");
        for (int bit = 0; bit < 32; ++bit) {
            GuardedUnits target({0, 0, 0, 0}, bit & 1);
            ASSERT_EQ(MultiByteToWideChar(1257, 1u << bit, source.data(), -1, target.data(), 4), 4) << bit;
            const WCHAR expected[] = {0x0041, 0x0104, 0x20AC, 0x0000};
            ASSERT_EQ(std::memcmp(target.data(), expected, sizeof expected), 0) << bit;
        }
    });
}

// Zero-terminated sources at an odd address that end at the guard, long
// enough that the unit which spans two pages lies at every place of the
// first steps of 64 units past the first 64: ASCII alone (packed runs), or
// with letters and units without a byte.  Into a target of exactly the
// size and into one with room past the zero.
void narrow_unaligned_across_pages(bool letters)
{
    for (int length = 2112; length <= 2250; ++length) {
        std::vector<WCHAR> units(length + 1, 0);
        std::string expected;
        for (int i = 0; i < length; ++i) {
            const bool other = letters && i % 5 == 0;
            units[i] = static_cast<WCHAR>(other ? (i % 2 ? 0x0410 : 0x0105) : 'a' + i % 26);
            expected += other ? (i % 2 ? '?' : '\xE0') : static_cast<char>('a' + i % 26);
        }
        expected += '\0';
        GuardedUnits source(units, true);
        GuardedBuffer exact(length + 1);
        ASSERT_EQ(WideCharToMultiByte(0, 0, source.data(), -1, exact.data(), length + 1, nullptr, nullptr), length + 1);
        ASSERT_EQ(std::string(exact.data(), length + 1), expected) << length;
        std::vector<char> roomy(length + 100, '\x5A');
        ASSERT_EQ(WideCharToMultiByte(0, 0, source.data(), -1, roomy.data(), length + 100, nullptr, nullptr), length + 1);
        ASSERT_EQ(std::string(roomy.data(), length + 1), expected) << length;
        ASSERT_EQ(roomy[length + 1], '\x5A') << length;
    }
}

void add_to_bytes(std::vector<Case>& cases)
{
    for (int count : {0, -2, INT_MIN}) {
        cases.emplace_back("WideCharToMultiByte_source_count_" + count_name(count), [=] {
            BOOL used = 7;
            EXPECT_EQ(WideCharToMultiByte(0, 0, untouchable_units(), count, untouchable(), 8, untouchable(), &used), 0);
            EXPECT_EQ(used, 0);
            EXPECT_EQ(WideCharToMultiByte(1257, 0, nullptr, count, nullptr, 0, nullptr, nullptr), 0);
        });
    }
    for (int capacity : {-1, -2, INT_MIN}) {
        cases.emplace_back("WideCharToMultiByte_capacity_" + count_name(capacity), [=] {
            GuardedUnits source({0x0041, 0x0410, 0x0000}, false);
            BOOL used = 7;
            EXPECT_EQ(WideCharToMultiByte(0, 0, source.data(), -1, untouchable(), capacity, untouchable(), &used), 0);
            EXPECT_EQ(used, 0);
        });
    }
    for (UINT page : {1u, 2u, 3u, 775u, 1251u, 65001u, 0xFFFFFFFFu}) {
        cases.emplace_back("WideCharToMultiByte_code_page_" + std::to_string(page), [=] {
            BOOL used = 7;
            EXPECT_EQ(WideCharToMultiByte(page, 0, untouchable_units(), -1, untouchable(), 8, untouchable(), &used), 0);
            EXPECT_EQ(used, 7);
            EXPECT_EQ(WideCharToMultiByte(page, 0, nullptr, 5, nullptr, 0, nullptr, nullptr), 0);
        });
    }
    // Unaligned source, INT_MAX capacity over a target of exactly the size,
    // the default byte read from the last byte before a guard.
    for (bool unaligned : {false, true}) {
        cases.emplace_back(std::string("WideCharToMultiByte_capacity_0_and_INT_MAX") + (unaligned ? "_unaligned" : ""), [=] {
            GuardedUnits source({0x0041, 0x0410, 0x0104, 0x0000}, unaligned);
            GuardedBuffer default_char(1), target(4);
            default_char.fill("*", 1);
            BOOL used = 7;
            // Counting only searches nothing, so the default byte is never read.
            EXPECT_EQ(WideCharToMultiByte(0, 0, source.data(), -1, nullptr, 0, untouchable(), &used), 4);
            EXPECT_EQ(used, 0);
            ASSERT_EQ(WideCharToMultiByte(0, 0, source.data(), -1, target.data(), INT_MAX, default_char.data(), &used), 4);
            EXPECT_EQ(std::memcmp(target.data(), "A*\xC0", 4), 0);
            EXPECT_EQ(used, -1);
            ASSERT_EQ(WideCharToMultiByte(0, 0, source.data(), 2, target.data(), 2, nullptr, nullptr), 2);
            EXPECT_EQ(std::memcmp(target.data(), "A?", 2), 0);
        });
    }
    for (bool letters : {false, true})
        cases.emplace_back(std::string("WideCharToMultiByte_unaligned_long_source_across_pages") +
                               (letters ? "_letters" : "_ascii"),
                           [=] { narrow_unaligned_across_pages(letters); });
    cases.emplace_back("WideCharToMultiByte_every_flag_bit", [] {
        GuardedUnits source({0x0041, 0x0104, 0xD800, 0x0000}, false);
        for (int bit = 0; bit < 32; ++bit) {
            GuardedBuffer target(4);
            BOOL used = 7;
            ASSERT_EQ(WideCharToMultiByte(1257, 1u << bit, source.data(), -1, target.data(), 4, nullptr, &used), 4) << bit;
            ASSERT_EQ(std::memcmp(target.data(), "A\xC0?", 4), 0) << bit;
            ASSERT_EQ(used, -1) << bit;
        }
    });
}

// --- the identity exports -------------------------------------------------------------------------

void add_identity(std::vector<Case>& cases)
{
    cases.emplace_back("identity_exports", [] {
        EXPECT_EQ(GetUserDefaultLangID(), 0x0427);
        EXPECT_EQ(GetSystemDefaultLangID(), 0x0427);
        EXPECT_EQ(GetANSICharset(), 186u);
    });
}

std::vector<Case> all_cases()
{
    std::vector<Case> cases;
    add_case_mapping(cases);
    add_oem(cases);
    add_compare(cases);
    add_locale_info(cases);
    add_to_wide(cases);
    add_to_bytes(cases);
    add_identity(cases);
#if defined(__x86_64__)
    add_full_width_addresses(cases);
#endif
    return cases;
}

// A fault ends the process with the name of the case that made it.
class HostileArguments : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() { AddVectoredExceptionHandler(1, report_fault); }
};

TEST_P(HostileArguments, AnswerWithoutFaultOrStrayAccess)
{
    current_case = GetParam().name.c_str();
    GetParam().run();
}

INSTANTIATE_TEST_SUITE_P(EveryExport, HostileArguments, ::testing::ValuesIn(all_cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
