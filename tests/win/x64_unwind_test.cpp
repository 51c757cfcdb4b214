// On x64 a fault is dispatched by unwinding through the frames of the stack
// with the unwind table of each module.  When an export faults on a bad
// pointer from its host, the unwind out of tervik.dll must arrive at the
// host's frame with the host's callee-saved registers restored; else no
// handler of the host could ever catch the fault.  Here a vectored handler
// does what the dispatcher does: it unwinds from the fault to the first frame
// outside the DLL and resumes there, as if the export had returned.  The
// probe then shows whether the callee-saved registers came back.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "export_calls.h"
#include "x64_probe.h"

using tervik_test::Word;

namespace {

constexpr DWORD64 kFaultResult = 0x5AFE5AFE5AFE5AFE;

HMODULE dll = nullptr;
DWORD64 dll_begin = 0, dll_end = 0;
int faults = 0;

bool in_dll(DWORD64 address) { return address >= dll_begin && address < dll_end; }

// Unwinds `context` frame by frame while it is inside the DLL; false when a
// frame cannot be left or the unwind goes astray.
bool unwind_out_of_dll(CONTEXT& context)
{
    for (int frame = 0; frame < 64 && in_dll(context.Rip); ++frame) {
        DWORD64 image_base = 0;
        PRUNTIME_FUNCTION function = RtlLookupFunctionEntry(context.Rip, &image_base, nullptr);
        if (function) {
            void* handler_data = nullptr;
            DWORD64 establisher = 0;
            RtlVirtualUnwind(UNW_FLAG_NHANDLER, image_base, context.Rip, function, &context, &handler_data,
                             &establisher, nullptr);
        } else {
            // A leaf function: its return address is at RSP.
            context.Rip = *reinterpret_cast<DWORD64*>(context.Rsp);
            context.Rsp += 8;
        }
    }
    return !in_dll(context.Rip);
}

LONG CALLBACK unwind_fault(EXCEPTION_POINTERS* info)
{
    const auto where = reinterpret_cast<DWORD64>(info->ExceptionRecord->ExceptionAddress);
    if (info->ExceptionRecord->ExceptionCode != EXCEPTION_ACCESS_VIOLATION || !in_dll(where))
        return EXCEPTION_CONTINUE_SEARCH;
    ++faults;
    CONTEXT context = *info->ContextRecord;
    const DWORD64 caller_rsp = tervik_test::probe_x64_call_rsp();
    const DWORD64 return_address = *reinterpret_cast<DWORD64*>(caller_rsp - 8);
    if (!unwind_out_of_dll(context) || context.Rip != return_address || context.Rsp != caller_rsp) {
        // Resuming at a wrong frame would only crash later, elsewhere.
        std::fprintf(stderr, "unwind from 0x%llx went astray: rip 0x%llx (want 0x%llx), rsp 0x%llx (want 0x%llx)\n",
                     static_cast<unsigned long long>(where), static_cast<unsigned long long>(context.Rip),
                     static_cast<unsigned long long>(return_address), static_cast<unsigned long long>(context.Rsp),
                     static_cast<unsigned long long>(caller_rsp));
        std::fflush(stderr);
        ExitProcess(3);
    }
    context.Rax = kFaultResult;
    *info->ContextRecord = context;
    return EXCEPTION_CONTINUE_EXECUTION;
}

struct FaultingCall {
    const char* name;
    std::vector<Word> args;
};

TEST(X64Unwind, AFaultInsideAnExportUnwindsToTheCallerWithItsRegistersRestored)
{
    dll = LoadLibraryA("tervik.dll");
    ASSERT_NE(dll, nullptr);
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(reinterpret_cast<const char*>(dll) +
                                                         reinterpret_cast<const IMAGE_DOS_HEADER*>(dll)->e_lfanew);
    dll_begin = reinterpret_cast<DWORD64>(dll);
    dll_end = dll_begin + nt->OptionalHeader.SizeOfImage;

    // Reserved, never committed: any access faults.
    const Word bad = reinterpret_cast<Word>(VirtualAlloc(nullptr, 65536, MEM_RESERVE, PAGE_NOACCESS));
    ASSERT_NE(bad, 0u);
    const Word bytes = tervik_test::address(tervik_test::scratch_b);
    const Word wide = tervik_test::address(tervik_test::scratch_w);
    const Word text = tervik_test::address("a");
    const std::vector<FaultingCall> calls = {
        {"CharUpperBuffA", {bad, 64}},
        {"CharLowerBuffA", {bad, 64}},
        {"CharUpperA", {bad}},
        {"CharToOemBuffA", {bad, bytes, 64}},
        {"OemToCharBuffA", {bad, bytes, 64}},
        {"CompareStringA", {0x0427, 0, bad, 64, text, 1}},
        {"GetLocaleInfoA", {0x0427, 0x02, bad, 64}},
        {"MultiByteToWideChar", {1257, 0, bad, 64, wide, 64}},
        {"WideCharToMultiByte", {1257, 0, bad, 64, bytes, 64, 0, 0}},
    };
    PVOID handler = AddVectoredExceptionHandler(1, unwind_fault);
    for (const auto& c : calls) {
        const int before = faults;
        const auto r = tervik_test::call_export(reinterpret_cast<const void*>(GetProcAddress(dll, c.name)), c.args);
        EXPECT_EQ(faults, before + 1) << c.name << " did not fault on the bad address";
        EXPECT_EQ(r.value, kFaultResult) << c.name;
        EXPECT_EQ(r.broken, "") << c.name << ": the unwind did not restore the caller's state";
    }
    RemoveVectoredExceptionHandler(handler);
    VirtualFree(reinterpret_cast<void*>(bad), 0, MEM_RELEASE);
}

}  // namespace
