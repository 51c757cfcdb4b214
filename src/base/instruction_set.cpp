#include "instruction_set.h"

#include <cpuid.h>
#include <immintrin.h>

namespace langfunc {
namespace {

// XCR0 bits 1 and 2: the system saves the SSE and the AVX register state.
constexpr uint64_t kSseAndAvxState = 0x6;

__attribute__((target("xsave"))) uint64_t enabled_register_state()
{
    return _xgetbv(0);
}

bool supports_avx2(unsigned features_ecx)
{
    if ((features_ecx & bit_OSXSAVE) == 0 || (features_ecx & bit_AVX) == 0) return false;
    if ((enabled_register_state() & kSseAndAvxState) != kSseAndAvxState) return false;
    unsigned a, b, c, d;
    if (__get_cpuid_max(0, nullptr) < 7) return false;
    __cpuid_count(7, 0, a, b, c, d);
    return (b & bit_AVX2) != 0;
}

}  // namespace

// __get_cpuid also finds out whether the CPU has CPUID at all.
InstructionSet SupportedInstructionSet()
{
    unsigned a, b, c, d;
    if (!__get_cpuid(1, &a, &b, &c, &d) || (d & bit_SSE2) == 0) return InstructionSet::Scalar;
    return supports_avx2(c) ? InstructionSet::Avx2 : InstructionSet::Sse2;
}

}  // namespace langfunc
