// What the character exports make of the whole argument that a caller
// passes: a 32-bit stack slot on x86, a 64-bit register on x64.  Only the low
// 8 bits of a CHAR count, and CharUpperA/CharLowerA take any value from 0x100
// up (the whole value) as an address.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>

#include "export_calls.h"
#include "langfunc.h"

using tervik_test::Word;

namespace {

#if defined(__x86_64__)
constexpr Word kJunk[] = {0x100, 0xFFFFFF00u, 0xFFFFFFFFFFFFFF00u, 0x1234567800000000u, 0x8000000000000000u,
                          0x0000000100000000u};
#else
constexpr Word kJunk[] = {0x100, 0xFFFFFF00u, 0x12345600u, 0x80000000u};
#endif

// The whole result register, from a call that keeps the convention.
Word call(const char* name, Word argument)
{
    const void* function = reinterpret_cast<const void*>(GetProcAddress(GetModuleHandleA("tervik.dll"), name));
    EXPECT_NE(function, nullptr) << name;
    if (!function) return 0;
    const auto c = tervik_test::call_export(function, {argument});
    EXPECT_EQ(c.broken, "") << name;
    return c.value;
}

// A BOOL is EAX alone.
std::uint32_t call_bool(const char* name, Word argument) { return static_cast<std::uint32_t>(call(name, argument)); }

Word address_of(const void* p) { return static_cast<Word>(reinterpret_cast<std::uintptr_t>(p)); }

TEST(CharsetArguments, ClassesReadOnlyTheLowByteOfTheArgument)
{
    // The import library binds tervik.dll into this process.
    ASSERT_EQ(IsCharAlphaA('a'), -1);
    for (Word c = 0; c < 256; ++c) {
        for (const char* name : {"IsCharAlphaA", "IsCharUpperA", "IsCharLowerA"}) {
            const std::uint32_t plain = call_bool(name, c);
            ASSERT_TRUE(plain == 0 || plain == 0xFFFFFFFFu) << name << " " << std::hex << c;
            for (Word junk : kJunk) ASSERT_EQ(call_bool(name, c | junk), plain) << name << " " << std::hex << (c | junk);
        }
    }
    EXPECT_EQ(call_bool("IsCharUpperA", 0xC1), 0xFFFFFFFFu);
    EXPECT_EQ(call_bool("IsCharUpperA", 0x1C1), 0xFFFFFFFFu);
    EXPECT_EQ(call_bool("IsCharUpperA", (Word(-1) & ~Word{0xFF}) | 0xC1), 0xFFFFFFFFu);
    EXPECT_EQ(call_bool("IsCharLowerA", (Word(-1) & ~Word{0xFF}) | 0xC1), 0u);
}

TEST(CharsetArguments, CharacterResultsComeBackZeroExtended)
{
    EXPECT_EQ(call("CharUpperA", 0xE0), Word{0xC0});
    EXPECT_EQ(call("CharLowerA", 0xDF), Word{0xFF});
    EXPECT_EQ(call("CharUpperA", 0), Word{0});
    EXPECT_EQ(call("CharLowerA", 0xFF), Word{0xFF});
}

TEST(CharsetArguments, AnAddressFrom0x100UpIsAString)
{
    alignas(16) static char text[] = "abc\xE0";
    const Word address = address_of(text);
    ASSERT_GE(address, Word{0x100});
    EXPECT_EQ(call("CharUpperA", address), address);
    EXPECT_STREQ(text, "ABC\xC0");
    EXPECT_EQ(call("CharLowerA", address), address);
    EXPECT_STREQ(text, "abc\xE0");
}

#if defined(__x86_64__)
// The whole 64-bit value decides: 0x1'0000'0041 is an address whose low 32
// bits look like the character 'A'.  A page is placed at such an address.
TEST(CharsetArguments, AValueWithHighBitsAboveACharacterIsAnAddress)
{
    char* page = nullptr;
    for (Word high = 1; high < 64 && !page; ++high) {
        page = static_cast<char*>(VirtualAlloc(reinterpret_cast<void*>(high << 32), 4096,
                                               MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    }
    ASSERT_NE(page, nullptr) << "no free page at a multiple of 4 GiB";
    char* text = page + 0x41;
    std::memcpy(text, "ab\xE0", 4);
    const Word address = address_of(text);
    ASSERT_EQ(address & 0xFFFFFFFFu, Word{0x41});
    EXPECT_EQ(call("CharUpperA", address), address);
    EXPECT_STREQ(text, "AB\xC0");
    EXPECT_EQ(call("CharLowerA", address), address);
    EXPECT_STREQ(text, "ab\xE0");
    // The page's first byte is the lowest address with those high bits.
    page[0] = 'z';
    page[1] = 0;
    EXPECT_EQ(call("CharUpperA", address_of(page)), address_of(page));
    EXPECT_EQ(page[0], 'Z');
    VirtualFree(page, 0, MEM_RELEASE);
}
#endif

}  // namespace
