// The real DLL loaded away from its preferred base: the test reserves the
// address range that its header asks for, so that the loader must apply the
// relocations, and the exports must then answer exactly as they did at the
// preferred base, over inputs that reach their tables (pointers to strings
// and rows among them).  This program references no export, so each load is
// a real one.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "langfunc.h"

namespace {

template <typename Function>
Function resolve(HMODULE module, const char* name)
{
    // The cast goes through void* because compilers warn about a direct cast between unlike
    // function pointer types. The name must be an export, as callers use the result unchecked, and
    // the pointer is dead once the module is freed.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

void append(std::string& out, const void* data, std::size_t bytes)
{
    out.append(static_cast<const char*>(data), bytes);
}
template <typename T>
void append(std::string& out, T value)
{
    // Stores the value's raw bytes through the overload above, so T must be a plain type without
    // padding.
    append(out, &value, sizeof value);
}

// Every answer of a wide sweep over the exports, as one string of bytes.
std::string answers(HMODULE module)
{
    // Each append has a size fixed by the code, not by the answer, so an offset stands for the
    // same call in both runs. Bytes 0 to 3 are the first CharUpperBuffA result and 4 to 259 its
    // buffer, so byte 101 is what 'a' became (4 + 97).
    std::string out;
    char bytes[256], copy[256];
    for (int b = 0; b < 256; ++b) bytes[b] = static_cast<char>(b);

    // decltype takes just the prototype from the header and evaluates nothing, so no import of the
    // DLL arises from naming the function.
    auto upper = resolve<decltype(&CharUpperBuffA)>(module, "CharUpperBuffA");
    auto lower = resolve<decltype(&CharLowerBuffA)>(module, "CharLowerBuffA");
    auto upper_one = resolve<decltype(&CharUpperA)>(module, "CharUpperA");
    auto to_oem = resolve<decltype(&CharToOemBuffA)>(module, "CharToOemBuffA");
    auto from_oem = resolve<decltype(&OemToCharBuffA)>(module, "OemToCharBuffA");
    for (auto map : {upper, lower}) {
        // The calls convert in place; without a fresh copy the second map would start from the
        // output of the first.
        std::memcpy(copy, bytes, 256);
        append(out, map(copy, 256));
        append(out, copy, 256);
    }
    for (int b = 0; b < 256; ++b) append(out, upper_one(reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(b))));
    for (auto translate : {to_oem, from_oem}) {
        append(out, translate(bytes, copy, 256));
        append(out, copy, 256);
    }
    for (const char* name : {"IsCharAlphaA", "IsCharUpperA", "IsCharLowerA"}) {
        auto test = resolve<decltype(&IsCharAlphaA)>(module, name);
        for (int b = 0; b < 256; ++b) append(out, test(static_cast<CHAR>(b)));
    }

    auto to_units = resolve<decltype(&MultiByteToWideChar)>(module, "MultiByteToWideChar");
    WCHAR units[0x10000];
    append(out, to_units(1257, 0, bytes, 256, units, 256));
    append(out, units, 256 * sizeof(WCHAR));
    auto to_bytes = resolve<decltype(&WideCharToMultiByte)>(module, "WideCharToMultiByte");
    // Reuses the array for all 65536 code units, surrogates and units without a byte in the code
    // page included.
    for (int u = 0; u < 0x10000; ++u) units[u] = static_cast<WCHAR>(u);
    static char all_bytes[0x10000];
    append(out, to_bytes(1257, 0, units, 0x10000, all_bytes, 0x10000, nullptr, nullptr));
    append(out, all_bytes, sizeof all_bytes);

    auto info = resolve<decltype(&GetLocaleInfoA)>(module, "GetLocaleInfoA");
    for (LCID locale : {LCID{0}, LCID{0x0427}, LCID{0x0409}}) {
        for (LCTYPE type = 0; type < 0x1100; ++type) {
            // Zeroed for each call, so that a failed or short answer still leaves the same 256
            // bytes to compare in both runs.
            char text[256] = {};
            append(out, info(locale, type, text, sizeof text));
            append(out, text, sizeof text);
        }
    }
    auto compare = resolve<decltype(&CompareStringA)>(module, "CompareStringA");
    for (DWORD flags : {DWORD{0}, DWORD{NORM_IGNORECASE}}) {
        // Bytes start at 1 because a zero would end the string, whose length the export must find
        // itself when given -1.
        for (int a = 1; a < 256; ++a) {
            for (int b = 1; b < 256; ++b) {
                const char x[] = {static_cast<char>(a), 'a', 0}, y[] = {static_cast<char>(b), 0};
                append(out, compare(0x0427, flags, x, -1, y, -1));
            }
        }
    }
    append(out, resolve<decltype(&GetANSICharset)>(module, "GetANSICharset")());
    append(out, resolve<decltype(&GetUserDefaultLangID)>(module, "GetUserDefaultLangID")());
    append(out, resolve<decltype(&GetSystemDefaultLangID)>(module, "GetSystemDefaultLangID")());
    return out;
}

// The preferred base and size of tervik.dll, read from the file.
bool preferred_range(ULONG_PTR& base, SIZE_T& size)
{
    std::FILE* file = std::fopen("tervik.dll", "rb");
    if (!file) return false;
    unsigned char head[4096] = {};
    const std::size_t n = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(head);
    // With the offset held to 2048, at least 2048 bytes of the 4096 read remain for the NT
    // headers, so the cast below stays inside the buffer. The outputs are written only on success.
    if (n < sizeof head || dos->e_lfanew <= 0 || dos->e_lfanew > 2048) return false;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(head + dos->e_lfanew);
    base = nt->OptionalHeader.ImageBase;
    size = nt->OptionalHeader.SizeOfImage;
    return true;
}

TEST(Relocation, AwayFromItsPreferredBaseEveryExportAnswersAsAtIt)
{
    // A copy already loaded would merely gain a reference, and FreeLibrary would then not unmap
    // it.
    ASSERT_EQ(GetModuleHandleA("tervik.dll"), nullptr);
    ULONG_PTR base = 0;
    SIZE_T size = 0;
    ASSERT_TRUE(preferred_range(base, size));

    HMODULE module = LoadLibraryA("tervik.dll");
    ASSERT_NE(module, nullptr);
    ASSERT_EQ(reinterpret_cast<ULONG_PTR>(module), base) << "not loaded at its preferred base at first";
    const std::string at_preferred = answers(module);
    ASSERT_TRUE(FreeLibrary(module));

    // Must follow FreeLibrary, which vacates the range. Reserving alone is enough to keep the
    // loader out and commits no memory.
    void* reserved = VirtualAlloc(reinterpret_cast<void*>(base), size, MEM_RESERVE, PAGE_NOACCESS);
    ASSERT_EQ(reinterpret_cast<ULONG_PTR>(reserved), base) << "the preferred range is taken already";
    module = LoadLibraryA("tervik.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_NE(reinterpret_cast<ULONG_PTR>(module), base) << "the loader did not have to relocate";
    const std::string relocated = answers(module);
    ASSERT_TRUE(FreeLibrary(module));
    VirtualFree(reserved, 0, MEM_RELEASE);

    ASSERT_EQ(relocated.size(), at_preferred.size());
    // Finds the offset instead of comparing the strings in the assertion, which would print
    // megabytes on a mismatch. The size check above keeps both indexes in range.
    std::size_t first_difference = 0;
    while (first_difference < relocated.size() && relocated[first_difference] == at_preferred[first_difference])
        ++first_difference;
    EXPECT_EQ(first_difference, relocated.size()) << "answers differ from byte " << first_difference;
}

}  // namespace
