// The DLL's entry point.  The DLL links no runtime, so this is the first and
// only code the loader runs in it: no runtime start-up, no static
// constructors, nothing read from the system.
#include "../include/langfunc.h"
#include "lifetime.h"

namespace {
constexpr DWORD kProcessDetach = 0;
constexpr DWORD kProcessAttach = 1;
}  // namespace

extern "C" BOOL LANGFUNC_STDCALL DllEntryPoint(void* /*instance*/, DWORD reason, void* /*reserved*/)
{
    // Thread attach and detach run nothing of ours.
    if (reason == kProcessAttach) langfunc::initialize_module();
    if (reason == kProcessDetach) langfunc::finalize_module();
    return 1;
}
