// Whether this x86 CPU and its system run each x86 set of the registry,
// from CPUID's feature bits and, for the sets with wider registers, XGETBV.
#include <cpuid.h>
#include <immintrin.h>

#include "instruction_set.h"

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

// The feature bits of CPUID leaf 1: ECX and EDX; all zero on a CPU without
// CPUID (__get_cpuid finds that out).
struct BasicFeatures {
    unsigned c, d;
};

BasicFeatures basic_features()
{
    unsigned a, b, c, d;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return {0, 0};
    return {c, d};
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

// The system saves the AVX registers: XGETBV exists (OSXSAVE) and says so.
bool saves_avx_state(BasicFeatures basic)
{
    if ((basic.c & bit_OSXSAVE) == 0 || (basic.c & bit_AVX) == 0) return false;
    return (enabled_register_state() & kSseAndAvxState) == kSseAndAvxState;
}

}  // namespace

bool runs_sse2() { return (basic_features().d & bit_SSE2) != 0; }

bool runs_avx2()
{
    const BasicFeatures basic = basic_features();
    return (basic.d & bit_SSE2) != 0 && saves_avx_state(basic) && (extended_features().b & bit_AVX2) != 0;
}

// AVX-512 with its byte and word forms, the shorter vector forms and the
// byte permutes (VBMI), with the opmask and ZMM state saved by the system.
bool runs_avx512()
{
    constexpr unsigned kNeeded = bit_AVX512F | bit_AVX512BW | bit_AVX512VL;
    if (!runs_avx2()) return false;
    const ExtendedFeatures features = extended_features();
    return (features.b & kNeeded) == kNeeded && (features.c & bit_AVX512VBMI) != 0 &&
           (enabled_register_state() & kAvx512State) == kAvx512State;
}

}  // namespace langfunc
