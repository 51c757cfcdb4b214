#include "instruction_set.h"

#include <cpuid.h>
#include <immintrin.h>

namespace langfunc {
namespace {

// XCR0 bits 1 and 2: the system saves the SSE and the AVX register state;
// bits 5 to 7 the opmask registers, the upper halves of ZMM0-15 and
// ZMM16-31.
constexpr uint64_t kSseAndAvxState = 0x6;
constexpr uint64_t kAvx512State = 0xE6;

__attribute__((target("xsave"))) uint64_t enabled_register_state()
{
    return _xgetbv(0);
}

// The feature bits of CPUID leaf 7: EBX and ECX.
struct ExtendedFeatures {
    unsigned b, c;
};

ExtendedFeatures extended_features()
{
    unsigned a, b, c, d;
    if (__get_cpuid_max(0, nullptr) < 7) return {0, 0};
    __cpuid_count(7, 0, a, b, c, d);
    return {b, c};
}

bool supports_avx512(ExtendedFeatures features, uint64_t state)
{
    constexpr unsigned kNeeded = bit_AVX512F | bit_AVX512BW | bit_AVX512VL;
    return (features.b & kNeeded) == kNeeded && (features.c & bit_AVX512VBMI) != 0 &&
           (state & kAvx512State) == kAvx512State;
}

InstructionSet best_vector_set(unsigned features_ecx)
{
    if ((features_ecx & bit_OSXSAVE) == 0 || (features_ecx & bit_AVX) == 0) return InstructionSet::Sse2;
    const uint64_t state = enabled_register_state();
    if ((state & kSseAndAvxState) != kSseAndAvxState) return InstructionSet::Sse2;
    const ExtendedFeatures features = extended_features();
    if ((features.b & bit_AVX2) == 0) return InstructionSet::Sse2;
    return supports_avx512(features, state) ? InstructionSet::Avx512 : InstructionSet::Avx2;
}

}  // namespace

// __get_cpuid also finds out whether the CPU has CPUID at all.
InstructionSet SupportedInstructionSet()
{
    unsigned a, b, c, d;
    if (!__get_cpuid(1, &a, &b, &c, &d) || (d & bit_SSE2) == 0) return InstructionSet::Scalar;
    return best_vector_set(c);
}

}  // namespace langfunc
