// CharUpperA, CharLowerA and their buffer forms against the case pairs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "expected_charset.h"
#include "guarded_buffer.h"
#include "langfunc.h"

using tervik_test::Bytes;
using tervik_test::expected_lower;
using tervik_test::expected_upper;
using tervik_test::GuardedBuffer;

namespace {

using StringForm = decltype(&CharUpperA);
using BufferForm = decltype(&CharUpperBuffA);

// One direction of case mapping: its string export, its buffer export and the 256-entry table that
// both must agree with, indexed by the input byte.
struct CaseForm {
    const char* name;
    StringForm string_form;
    BufferForm buffer_form;
    const Bytes& expected;
};

// The tests that loop over this table cover both directions with the same checks; the name tells
// in a failure message which direction broke.
const CaseForm kForms[] = {
    {"upper", CharUpperA, CharUpperBuffA, expected_upper()},
    {"lower", CharLowerA, CharLowerBuffA, expected_lower()},
};

// Builds a pointer whose numeric value is the character itself, not the address of one: 0x61
// becomes the pointer 0x00000061. It must never be dereferenced.
LPSTR as_argument(uintptr_t value) { return reinterpret_cast<LPSTR>(value); }
uintptr_t as_value(LPSTR result) { return reinterpret_cast<uintptr_t>(result); }

// Byte c stands at index c - 1, so 0x41 is at index 0x40. Zero is left out because it would end
// the string early; the result has 255 bytes.
std::string all_nonzero_bytes()
{
    std::string s;
    for (int c = 1; c < 256; ++c) s += static_cast<char>(c);
    return s;
}

// Values below 0x100 are characters: nothing is mapped at those addresses, so
// a call that touched memory would fault.
TEST(CaseMapping, EveryCharacterArgumentMapsWithoutTouchingMemory)
{
    // The loop starts at 0, so the null pointer is covered as well and must come back as the
    // table's entry for 0.
    for (const auto& form : kForms)
        for (uintptr_t c = 0; c < 256; ++c)
            EXPECT_EQ(as_value(form.string_form(as_argument(c))), form.expected[c]) << form.name << " " << std::hex << c;
}

// Literal pairs that don't depend on the expected tables. They include pairs whose distance is not
// 0x20, such as 0xBC and 0xA3, and bytes that must stay as they are, such as 0xB5 and 0x98.
TEST(CaseMapping, CharacterArgumentsOfThePublishedCases)
{
    struct Case {
        StringForm form;
        uintptr_t argument, result;
    };
    // clang-format off
    const Case cases[] = {
        {CharUpperA, 0xE0, 0xC0}, {CharUpperA, 0x61, 0x41}, {CharUpperA, 0xB5, 0xB5}, {CharUpperA, 0x98, 0x98},
        {CharUpperA, 0x30, 0x30}, {CharUpperA, 0xC0, 0xC0}, {CharUpperA, 0x00, 0x00}, {CharUpperA, 0xBC, 0xA3},
        {CharLowerA, 0xA3, 0xBC}, {CharLowerA, 0x81, 0x83}, {CharLowerA, 0xA5, 0xB4}, {CharLowerA, 0x80, 0x90},
        {CharLowerA, 0x00, 0x00},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(as_value(c.form(as_argument(c.argument))), c.result) << std::hex << c.argument;
}

TEST(CaseMapping, StringFormMapsEveryByteInPlaceAndReturnsTheAddress)
{
    for (const auto& form : kForms) {
        // Built anew for each form, because the call overwrites the text in place.
        std::string text = all_nonzero_bytes();
        ASSERT_EQ(form.string_form(text.data()), text.data()) << form.name;
        for (int c = 1; c < 256; ++c)
            EXPECT_EQ(static_cast<uint8_t>(text[c - 1]), form.expected[c]) << form.name << " " << std::hex << c;
    }
}

TEST(CaseMapping, StringFormStopsAtTheFirstZero)
{
    // The 0x41 after the first zero would turn into 0x61 if the mapping ran on; the last zero
    // would stop such a run inside the array.
    char text[] = {0x41, static_cast<char>(0xC0), static_cast<char>(0xA8), 0x31, 0x00, 0x41, 0x00};
    EXPECT_EQ(CharLowerA(text), text);
    const char want[] = {0x61, static_cast<char>(0xE0), static_cast<char>(0xB8), 0x31, 0x00, 0x41, 0x00};
    EXPECT_EQ(std::memcmp(text, want, sizeof want), 0);

    char empty[] = {0x00, 0x41};
    EXPECT_EQ(CharUpperA(empty), empty);
    EXPECT_EQ(empty[1], 0x41);
}

// The string's bytes end a writable page and its zero opens a read-only one:
// reading the zero is allowed, writing it or anything past it faults.
class TerminatorOnReadOnlyPage {
public:
    // The text must fit in one page, because it is placed backwards from the page boundary.
    explicit TerminatorOnReadOnlyPage(const std::string& text)
    {
#ifdef _WIN32
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        page_ = info.dwPageSize;
        base_ = static_cast<char*>(VirtualAlloc(nullptr, 2 * page_, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
#else
        page_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        base_ = static_cast<char*>(mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
#endif
        // With 4096-byte pages and 40 bytes of text, data_ is base_ + 4056 and the last byte is at
        // offset 4095. An empty text puts data_ on the terminator itself.
        data_ = base_ + page_ - text.size();
        std::memcpy(data_, text.data(), text.size());
        // Has to happen before the second page is made read-only below.
        base_[page_] = 0;
#ifdef _WIN32
        // VirtualProtect fails without a place to store the old protection, even though the value
        // is not used.
        DWORD old;
        VirtualProtect(base_ + page_, page_, PAGE_READONLY, &old);
#else
        mprotect(base_ + page_, page_, PROT_READ);
#endif
    }
    ~TerminatorOnReadOnlyPage()
    {
#ifdef _WIN32
        // MEM_RELEASE requires a size of 0 and frees the whole reservation, while munmap has to be
        // given the full length.
        VirtualFree(base_, 0, MEM_RELEASE);
#else
        munmap(base_, 2 * page_);
#endif
    }
    char* data() { return data_; }

private:
    std::size_t page_;
    char* base_;
    char* data_;
};

TEST(CaseMapping, StringFormReadsButNeverWritesTheTerminator)
{
    for (const auto& form : kForms) {
        // The end of the text is fixed at the page boundary, so each length also moves the start
        // and changes its alignment. The range covers the empty string, lengths below 16 and two
        // 16-byte blocks with a tail of 8.
        for (std::size_t length = 0; length <= 40; ++length) {
            // Index 0xA0 holds byte 0xA1, so the longest text runs from 0xA1 to 0xC8.
            const std::string text = all_nonzero_bytes().substr(0xA0, length);  // А.. in the fast blocks
            TerminatorOnReadOnlyPage page(text);
            ASSERT_EQ(form.string_form(page.data()), page.data());
            for (std::size_t i = 0; i < length; ++i)
                ASSERT_EQ(static_cast<uint8_t>(page.data()[i]), form.expected[static_cast<uint8_t>(text[i])])
                    << form.name << " length " << length << " at " << i;
        }
    }
}

TEST(CaseMapping, BufferFormMapsZerosAndAllBytesAndReturnsTheLength)
{
    for (const auto& form : kForms) {
        std::vector<char> all(256);
        for (int c = 0; c < 256; ++c) all[c] = static_cast<char>(c);
        EXPECT_EQ(form.buffer_form(all.data(), 256), 256u);
        for (int c = 0; c < 256; ++c)
            EXPECT_EQ(static_cast<uint8_t>(all[c]), form.expected[c]) << form.name << " " << std::hex << c;
    }
    // The zero at index 1 must not end the work: the three bytes after it still have to be mapped,
    // and the result counts all 5.
    char text[] = {0x61, 0x00, 0x62, static_cast<char>(0xE0), static_cast<char>(0xFF)};
    EXPECT_EQ(CharUpperBuffA(text, 5), 5u);
    const char want[] = {0x41, 0x00, 0x42, static_cast<char>(0xC0), static_cast<char>(0xDF)};
    EXPECT_EQ(std::memcmp(text, want, sizeof want), 0);
}

TEST(CaseMapping, BufferFormTouchesNothingPastTheCount)
{
    for (const auto& form : kForms) {
        // Starts at 1 because the check below reads byte n - 1; a count of zero has its own test.
        for (std::size_t n = 1; n <= 40; ++n) {
            GuardedBuffer buffer(n);
            std::memset(buffer.data(), 0x61, n);
            EXPECT_EQ(form.buffer_form(buffer.data(), static_cast<DWORD>(n)), n);
            EXPECT_EQ(buffer.bytes()[n - 1], form.expected[0x61]) << form.name << " " << n;
        }
    }
}

// The buffer is the first byte of a no-access page: any touch faults.
TEST(CaseMapping, BufferFormWithZeroOrNegativeLengthTouchesNothingAndReturnsIt)
{
    GuardedBuffer nothing(0);
    // Read as signed 32-bit numbers these are 0, -1, -3 and the lowest value. The result is
    // compared as a DWORD, so each must come back bit for bit, not clamped to 0.
    const DWORD lengths[] = {0, 0xFFFFFFFF, 0xFFFFFFFD, 0x80000000};
    for (const auto& form : kForms)
        for (DWORD length : lengths) EXPECT_EQ(form.buffer_form(nothing.data(), length), length) << form.name;
}

}  // namespace
