// What the character exports make of the full 32-bit argument slot that a
// stdcall caller pushes: only the low 8 bits of a CHAR count, and
// CharUpperA/CharLowerA take any value from 0x100 up as an address.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>

#include "langfunc.h"
#include "stdcall_probe.h"

using tervik_test::probe_stdcall;

namespace {

const void* entry(const char* name)
{
    const HMODULE module = GetModuleHandleA("tervik.dll");
    return reinterpret_cast<const void*>(GetProcAddress(module, name));
}

std::uint32_t call(const char* name, std::uint32_t argument)
{
    const void* function = entry(name);
    EXPECT_NE(function, nullptr) << name;
    return function ? probe_stdcall(function, &argument, 1).value : 0;
}

TEST(CharsetArguments, ClassesReadOnlyTheLowByteOfTheSlot)
{
    // The import library binds tervik.dll into this process.
    ASSERT_EQ(IsCharAlphaA('a'), -1);
    for (std::uint32_t c = 0; c < 256; ++c) {
        for (const char* name : {"IsCharAlphaA", "IsCharUpperA", "IsCharLowerA"}) {
            const std::uint32_t plain = call(name, c);
            EXPECT_TRUE(plain == 0 || plain == 0xFFFFFFFFu) << name << " " << std::hex << c;
            EXPECT_EQ(call(name, c | 0x100), plain) << name << " " << std::hex << c;
            EXPECT_EQ(call(name, c | 0xFFFFFF00u), plain) << name << " " << std::hex << c;
        }
    }
    EXPECT_EQ(call("IsCharUpperA", 0xC1), 0xFFFFFFFFu);
    EXPECT_EQ(call("IsCharUpperA", 0x1C1), 0xFFFFFFFFu);
    EXPECT_EQ(call("IsCharUpperA", 0xFFFFFFC1u), 0xFFFFFFFFu);
    EXPECT_EQ(call("IsCharLowerA", 0xFFFFFFC1u), 0u);
}

TEST(CharsetArguments, CharacterResultsHaveBits8To31Clear)
{
    EXPECT_EQ(call("CharUpperA", 0xE0), 0xC0u);
    EXPECT_EQ(call("CharLowerA", 0xDF), 0xFFu);
    EXPECT_EQ(call("CharUpperA", 0), 0u);
}

TEST(CharsetArguments, AnAddressFrom0x100UpIsAString)
{
    alignas(16) static char text[] = "abc\xE0";
    const auto address = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(text));
    ASSERT_GE(address, 0x100u);
    EXPECT_EQ(call("CharUpperA", address), address);
    EXPECT_STREQ(text, "ABC\xC0");
}

}  // namespace
