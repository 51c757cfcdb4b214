// A fault inside an export must unwind, through the DLL's unwind table
// (.pdata and .xdata), to the host's frame with the host's callee-saved
// registers restored; else no handler of the host could catch it.  A
// vectored handler does what the dispatcher does: it unwinds from the fault
// frame by frame until it leaves the DLL, and the unwound state must be the
// caller's: the pc where the call returns, sp as it was at the call, x29,
// and the values call_keeping_state.S put in x19-x28 and d8-d15.  Then it
// resumes there as if the export had returned kFaultResult, and the probe
// shows whether x19-x28, x29 and sp came back.  d8-d15 are checked in the
// unwound state only: the ARM64 Wine here does not load the floating-point
// registers from the state a handler continues with (after the resume they
// hold what they held at the fault, whatever the state says).
//   unwind.exe PATH_OF_DLL
#include "exports.h"

uint64_t call_keeping_state(const void* function, const uint64_t arguments[8], uint32_t* broken);
extern const char call_keeping_state_return[];
extern const uint64_t kept_patterns[18];
extern uint64_t saved_sp;

enum { kCalls = 9 };
static const uint64_t kFaultResult = 0x5AFE5AFE5AFE5AFEull;
static const uint32_t kFloatingPoint = 0xFF << 10;  // d8-d15 in *broken

typedef PRUNTIME_FUNCTION (*LookUp)(ULONG_PTR, PULONG_PTR, PUNWIND_HISTORY_TABLE);
typedef PEXCEPTION_ROUTINE (*Unwind)(DWORD, ULONG_PTR, ULONG_PTR, PRUNTIME_FUNCTION, PCONTEXT, PVOID*, PULONG_PTR,
                                     PKNONVOLATILE_CONTEXT_POINTERS);
static LookUp look_up;
static Unwind unwind;
static uintptr_t dll_begin, dll_end;
static int faults;
static uint32_t unwound_broken;

static int in_dll(uintptr_t address)
{
    return address >= dll_begin && address < dll_end;
}

// Unwinds `context` while it is inside the DLL; a function without an
// entry in the table is a leaf, which returns to the link register.
static int unwind_out_of_dll(CONTEXT* context)
{
    for (int frame = 0; frame < 64 && in_dll(context->Pc); ++frame) {
        ULONG_PTR image_base = 0, establisher = 0;
        void* handler_data = NULL;
        PRUNTIME_FUNCTION function = look_up(context->Pc, &image_base, NULL);
        if (function)
            unwind(UNW_FLAG_NHANDLER, image_base, context->Pc, function, context, &handler_data, &establisher, NULL);
        else
            context->Pc = context->Lr;
    }
    return !in_dll(context->Pc);
}

// The kept registers of the unwound state that are not the caller's, as
// the bits of call_keeping_state.S.
static uint32_t not_the_callers(const CONTEXT* context)
{
    uint32_t broken = 0;
    for (int i = 0; i < 10; ++i)
        if (context->X[19 + i] != kept_patterns[i]) broken |= 1u << i;
    for (int i = 0; i < 8; ++i)
        if (context->V[8 + i].Low != kept_patterns[10 + i]) broken |= 1u << (10 + i);
    if (context->Fp != saved_sp) broken |= 1u << 19;
    return broken;
}

static LONG CALLBACK unwind_fault(EXCEPTION_POINTERS* info)
{
    const uintptr_t where = (uintptr_t)info->ExceptionRecord->ExceptionAddress;
    if (info->ExceptionRecord->ExceptionCode != EXCEPTION_ACCESS_VIOLATION || !in_dll(where))
        return EXCEPTION_CONTINUE_SEARCH;
    ++faults;
    CONTEXT context = *info->ContextRecord;
    if (!unwind_out_of_dll(&context) || context.Pc != (uintptr_t)call_keeping_state_return || context.Sp != saved_sp) {
        // Resuming at a wrong frame would only crash later, elsewhere.
        put("the unwind from ");
        put_hex(where - dll_begin);
        put(" in the DLL went astray: pc ");
        put_hex(context.Pc);
        put(", sp ");
        put_hex(context.Sp);
        put_line("");
        ExitProcess(3);
    }
    unwound_broken = not_the_callers(&context);
    context.X0 = kFaultResult;
    *info->ContextRecord = context;
    return EXCEPTION_CONTINUE_EXECUTION;
}

// Each register of `broken` by name.
static void put_registers(uint32_t broken)
{
    static const char* const kKept[] = {"x19", "x20", "x21", "x22", "x23", "x24", "x25", "x26", "x27", "x28",
                                        "d8", "d9", "d10", "d11", "d12", "d13", "d14", "d15", "sp", "x29"};
    for (int bit = 0; bit < 20; ++bit)
        if (broken >> bit & 1) {
            put(" ");
            put(kKept[bit]);
        }
}

int test_main(const char* path)
{
    HMODULE module = load_module(path);
    const Exports dll = exports_of(module);
    const IMAGE_NT_HEADERS* nt = (const void*)((const char*)module + ((const IMAGE_DOS_HEADER*)module)->e_lfanew);
    dll_begin = (uintptr_t)module;
    dll_end = dll_begin + nt->OptionalHeader.SizeOfImage;
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    look_up = (LookUp)(void*)GetProcAddress(ntdll, "RtlLookupFunctionEntry");
    unwind = (Unwind)(void*)GetProcAddress(ntdll, "RtlVirtualUnwind");
    if (!look_up || !unwind) {
        put_line("FAIL: ntdll lacks RtlLookupFunctionEntry or RtlVirtualUnwind");
        return 1;
    }

    // Reserved, never committed: any access faults.
    const uint64_t bad = (uintptr_t)VirtualAlloc(NULL, 65536, MEM_RESERVE, PAGE_NOACCESS);
    static unsigned char bytes[64];
    static WCHAR units[64];
    const uint64_t b = (uintptr_t)bytes, u = (uintptr_t)units, a = (uintptr_t) "a";
    const struct {
        const char* name;
        const void* function;
        uint64_t arguments[8];
    } calls[kCalls] = {
        {"CharUpperBuffA", (const void*)dll.CharUpperBuffA, {bad, 64}},
        {"CharLowerBuffA", (const void*)dll.CharLowerBuffA, {bad, 64}},
        {"CharUpperA", (const void*)dll.CharUpperA, {bad}},
        {"CharToOemBuffA", (const void*)dll.CharToOemBuffA, {bad, b, 64}},
        {"OemToCharBuffA", (const void*)dll.OemToCharBuffA, {bad, b, 64}},
        {"CompareStringA", (const void*)dll.CompareStringA, {0x0427, 0, bad, 64, a, 1}},
        {"GetLocaleInfoA", (const void*)dll.GetLocaleInfoA, {0x0427, 0x02, bad, 64}},
        {"MultiByteToWideChar", (const void*)dll.MultiByteToWideChar, {1257, 0, bad, 64, u, 64}},
        {"WideCharToMultiByte", (const void*)dll.WideCharToMultiByte, {1257, 0, bad, 64, b, 64, 0, 0}},
    };
    AddVectoredExceptionHandler(1, unwind_fault);
    for (int i = 0; i < kCalls; ++i) {
        const int before = faults;
        uint32_t broken = 0;
        unwound_broken = 0;
        const uint64_t result = call_keeping_state(calls[i].function, calls[i].arguments, &broken);
        broken = (broken & ~kFloatingPoint) | unwound_broken;
        put(calls[i].name);
        if (faults != before + 1 || result != kFaultResult) {
            put_line(": FAIL: did not fault on the bad address, or did not resume at the caller");
            count_failure();
        } else if (broken) {
            put(": FAIL: the unwind did not restore");
            put_registers(broken);
            put_line("");
            count_failure();
        } else {
            put_line(": unwound to the caller, its registers restored");
        }
    }
    return failures() ? 1 : 0;
}
