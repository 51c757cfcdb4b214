// The module frame on the real loader: the PE header, the export directory,
// the import directory, the entry point and the calling convention of every
// export (stdcall on x86, the x64 convention's callee-saved state on x64).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "export_calls.h"
#include "langfunc.h"
#include "pe_image.h"

using tervik_test::address;
using tervik_test::call_export;
using tervik_test::ExportCall;
using tervik_test::exports;
using tervik_test::kDwordBits;
using tervik_test::kTrue;
using tervik_test::used_default;
using tervik_test::Word;

namespace {

class ModuleFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        module = LoadLibraryA("tervik.dll");
        ASSERT_NE(module, nullptr);
        image = std::make_unique<pe::Image>(pe::Image::loaded(module));
        ASSERT_TRUE(image->valid()) << image->error();
    }
    void TearDown() override { FreeLibrary(module); }

    HMODULE module = nullptr;
    std::unique_ptr<pe::Image> image;
};

TEST_F(ModuleFrame, HeaderIsOfThisBitness)
{
#if defined(__x86_64__)
    EXPECT_EQ(image->machine(), pe::kMachineAmd64);
    EXPECT_TRUE(image->pe32_plus());
    // x64 unwinds through a frame only by the exception directory (.pdata).
    constexpr unsigned kExceptionDirectory = 3;
    EXPECT_NE(image->directory(kExceptionDirectory).size, 0u);
#else
    EXPECT_EQ(image->machine(), pe::kMachineI386);
    EXPECT_FALSE(image->pe32_plus());
#endif
    EXPECT_TRUE(image->characteristics() & pe::kFileDll);
}

TEST_F(ModuleFrame, ExportDirectoryNamesTheModuleAndPinsEveryNameToItsOrdinal)
{
    pe::ExportTable table;
    std::string error;
    ASSERT_TRUE(image->exports(table, error)) << error;
    EXPECT_EQ(table.module_name, "tervik.dll");
    EXPECT_EQ(table.base, 1u);
    EXPECT_EQ(table.function_count, 18u);
    ASSERT_EQ(table.name_count, 18u);

    std::set<std::string> seen;
    for (const auto& named : table.named) {
        const std::string& name = named.name;
        seen.insert(name);
        bool known = false;
        for (const auto& e : exports()) {
            if (name == e.name) {
                known = true;
                EXPECT_EQ(named.ordinal, e.ordinal) << name;
            }
        }
        EXPECT_TRUE(known) << "unexpected export " << name;
        EXPECT_EQ(name.find('@'), std::string::npos) << name;
        EXPECT_NE(name[0], '_') << name;
    }
    EXPECT_EQ(seen.size(), exports().size());
}

TEST_F(ModuleFrame, ImportByNameAndByOrdinalReachTheSameCode)
{
    for (const auto& e : exports()) {
        FARPROC by_name = GetProcAddress(module, e.name);
        FARPROC by_ordinal = GetProcAddress(module, MAKEINTRESOURCEA(e.ordinal));
        ASSERT_NE(by_name, nullptr) << e.name;
        EXPECT_EQ(by_name, by_ordinal) << e.name;
    }
}

TEST_F(ModuleFrame, TheImportLibraryResolvesToThisModule)
{
    auto same = [&](const void* imported, const char* name) {
        EXPECT_EQ(imported, reinterpret_cast<const void*>(GetProcAddress(module, name))) << name;
    };
    same(reinterpret_cast<const void*>(&GetLocaleInfoA), "GetLocaleInfoA");
    same(reinterpret_cast<const void*>(&GetANSICharset), "GetANSICharset");
    same(reinterpret_cast<const void*>(&CharUpperA), "CharUpperA");
    same(reinterpret_cast<const void*>(&CompareStringA), "CompareStringA");
    same(reinterpret_cast<const void*>(&WideCharToMultiByte), "WideCharToMultiByte");
}

TEST_F(ModuleFrame, ImportsComeFromKernel32AloneAndWindows2000HasEveryOne)
{
    // What the library may ask of the system: string length, heap storage and
    // a way for the one-time guard's waiters to give up the processor.
    // Nothing for locale data, code pages, the registry or other modules, and
    // nothing that kernel32 gained after Windows 2000 (most of these date
    // from NT 3.1; SwitchToThread from NT 4.0).
    const std::set<std::string> windows_2000 = {"lstrlenA", "GetProcessHeap", "HeapAlloc", "HeapFree",
                                                "Sleep", "SwitchToThread"};
    std::vector<pe::ImportedModule> modules;
    std::string error;
    ASSERT_TRUE(image->imports(modules, error)) << error;
    for (const auto& m : modules) {
        EXPECT_EQ(_stricmp(m.name.c_str(), "kernel32.dll"), 0) << m.name;
        for (const auto& f : m.functions) {
            ASSERT_FALSE(f.name.empty()) << "imports ordinal " << f.ordinal;
            EXPECT_TRUE(windows_2000.count(f.name)) << "imports " << f.name;
        }
    }
    EXPECT_EQ(modules.size(), 1u);
    EXPECT_EQ(image->directory(pe::kTlsDirectory).rva, 0u) << "no thread-local storage";
}

// The oldest Windows of the bitness: 2000 (5.0) for x86, whose DLL installs
// no exception handler; 5.2 for x64, the first x64 Windows, where handlers
// are found through the unwind table instead.
TEST_F(ModuleFrame, HeaderNamesTheOldestWindowsAndAsksForRelocationNxAndNoSeh)
{
#if defined(__x86_64__)
    constexpr std::uint16_t kMinor = 2;
#else
    constexpr std::uint16_t kMinor = 0;
#endif
    EXPECT_EQ(image->os_version().major, 5);
    EXPECT_EQ(image->os_version().minor, kMinor);
    EXPECT_EQ(image->subsystem_version().major, 5);
    EXPECT_EQ(image->subsystem_version().minor, kMinor);
    const WORD flags = image->dll_characteristics();
    EXPECT_TRUE(flags & IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE);
    EXPECT_TRUE(flags & IMAGE_DLLCHARACTERISTICS_NX_COMPAT);
#if !defined(__x86_64__)
    EXPECT_TRUE(flags & IMAGE_DLLCHARACTERISTICS_NO_SEH);
#endif
    EXPECT_NE(image->directory(pe::kRelocationDirectory).size, 0u) << "relocatable needs relocations";
}

// The long calls run the exports' vector loops, which use the most registers.
TEST_F(ModuleFrame, EveryExportKeepsTheCallingConventionAndAnswersInItsRegister)
{
    for (const auto* calls : {&exports(), &tervik_test::long_calls()}) {
        for (const auto& e : *calls) {
            const ExportCall c = call_export(reinterpret_cast<const void*>(GetProcAddress(module, e.name)), e.args);
            EXPECT_EQ(c.broken, "") << e.name << " with " << e.args.size() << " arguments";
            EXPECT_EQ(c.value & e.result_mask, e.result) << e.name << " with " << e.args.size() << " arguments";
        }
    }
    EXPECT_EQ(static_cast<std::uint32_t>(used_default), 0u);
}

#if defined(__x86_64__)
// x64 leaves bits 32-63 of a register that holds a 32-bit argument undefined
// (and bits 8-63 of a CHAR): the exports must read only the low part.
TEST_F(ModuleFrame, NarrowArgumentsCountOnlyTheirLowBitsOnX64)
{
    // For each export, the arguments that are 32 bits wide or narrower, by
    // their position: CharUpperA/CharLowerA take a pointer-sized value.
    // clang-format off
    const std::map<std::string, std::uint32_t> narrow = {
        {"MultiByteToWideChar", 0x2B}, {"WideCharToMultiByte", 0x2B}, {"OemToCharBuffA", 0x4},
        {"IsCharUpperA", 0x1},         {"IsCharLowerA", 0x1},         {"IsCharAlphaA", 0x1},
        {"GetLocaleInfoA", 0xB},       {"CompareStringA", 0x2B},      {"CharUpperBuffA", 0x2},
        {"CharToOemBuffA", 0x4},       {"CharLowerBuffA", 0x2},
    };
    // clang-format on
    for (const auto* calls : {&exports(), &tervik_test::long_calls()}) {
        for (const auto& e : *calls) {
            const auto found = narrow.find(e.name);
            if (found == narrow.end()) continue;
            std::vector<Word> junk = e.args;
            for (std::size_t i = 0; i < junk.size(); ++i)
                if (found->second & (1u << i)) junk[i] |= 0xDEADBEEF00000000u;
            const auto* function = reinterpret_cast<const void*>(GetProcAddress(module, e.name));
            const ExportCall c = call_export(function, junk);
            EXPECT_EQ(c.broken, "") << e.name;
            EXPECT_EQ(c.value & e.result_mask, e.result) << e.name << " with " << e.args.size() << " arguments";
        }
    }
}
#endif

TEST_F(ModuleFrame, TrueIsAllBitsSetAndFalseIsZero)
{
    auto call = [&](const char* name, Word c) {
        return call_export(reinterpret_cast<const void*>(GetProcAddress(module, name)), {c}).value & kDwordBits;
    };
    for (const char* name : {"IsCharAlphaA", "IsCharUpperA", "IsCharLowerA"}) {
        EXPECT_EQ(call(name, '1'), 0u) << name;
        const Word truth = call(name, std::string(name) == "IsCharLowerA" ? 'z' : 'Z');
        EXPECT_EQ(truth, kTrue) << name;
        EXPECT_NE(truth, 1u) << name;
    }
    WCHAR no_byte[] = {0x0410, 0};
    char out[4];
    BOOL used = 0;
    ASSERT_EQ(WideCharToMultiByte(1257, 0, no_byte, -1, out, sizeof out, nullptr, &used), 2);
    EXPECT_EQ(static_cast<std::uint32_t>(used), kTrue);
}

TEST_F(ModuleFrame, EntryPointReturnsOneForEveryNotification)
{
    // Process attach and detach already went through the loader in SetUp and
    // TearDown of every test; here the entry is called directly as well.
    const void* entry = reinterpret_cast<const unsigned char*>(module) + image->entry_point();
    for (Word reason : {DLL_THREAD_ATTACH, DLL_THREAD_DETACH, DLL_PROCESS_ATTACH, DLL_PROCESS_DETACH}) {
        const ExportCall c = call_export(entry, {address(module), reason, 0});
        EXPECT_EQ(c.value & kDwordBits, 1u) << "reason " << reason;
        EXPECT_EQ(c.broken, "") << "reason " << reason;
    }
}

DWORD WINAPI report_charset(LPVOID) { return GetANSICharset(); }

TEST(ModuleLoad, LoadsAndUnloadsRepeatedlyAndAFreshThreadSeesNoChange)
{
    for (int i = 0; i < 50; ++i) {
        HMODULE m = LoadLibraryA("tervik.dll");
        ASSERT_NE(m, nullptr);
        // A thread started and ended while loaded delivers thread attach and
        // detach through the real loader.
        HANDLE t = CreateThread(nullptr, 0, report_charset, nullptr, 0, nullptr);
        ASSERT_NE(t, nullptr);
        WaitForSingleObject(t, INFINITE);
        DWORD code = 0;
        GetExitCodeThread(t, &code);
        CloseHandle(t);
        EXPECT_EQ(code, 186u);
        EXPECT_TRUE(FreeLibrary(m));
    }
}

}  // namespace
