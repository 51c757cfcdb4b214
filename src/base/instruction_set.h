// The instruction sets the fast paths are built for, and the best one this
// CPU runs.  Each path is compiled with function-level target attributes, so that
// the code outside them uses only the instructions of the build's baseline
// (plain i686 for the 32-bit DLL): no SSE2, AVX2 or AVX-512 instruction runs
// unless the CPU and the system support it.
#ifndef LANGFUNC_INSTRUCTION_SET_H
#define LANGFUNC_INSTRUCTION_SET_H

#include <stdint.h>

#include "instruction_sets.h"

#define LANGFUNC_SSE2 __attribute__((target("sse2")))
#define LANGFUNC_AVX2 __attribute__((target("avx2")))
// For the helpers of an AVX2 block: always inlined, so that no 256-bit value
// crosses a call.
#define LANGFUNC_AVX2_INLINE LANGFUNC_AVX2 inline __attribute__((always_inline))
// AVX-512 with its byte and word forms (BW), the 256-bit and 128-bit forms
// (VL) and the byte permutes (VBMI): the set of the fourth path.
#define LANGFUNC_AVX512        __attribute__((target("avx2,avx512f,avx512bw,avx512vl,avx512vbmi")))
#define LANGFUNC_AVX512_INLINE LANGFUNC_AVX512 inline __attribute__((always_inline))

// The string loops read whole blocks that never cross into another page,
// which may reach past the terminator; the address sanitizer must not count
// those bytes as an overflow.  The real DLL's guard-page tests prove the bound.
#define LANGFUNC_READS_WHOLE_BLOCKS __attribute__((no_sanitize("address")))
// Such a function inlined always, but for the address sanitizer: inlined
// into a checked caller, its reads would be checked as the caller's.
// (GCC says __SANITIZE_ADDRESS__, clang __has_feature(address_sanitizer).)
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LANGFUNC_ADDRESS_SANITIZER
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(LANGFUNC_ADDRESS_SANITIZER)
#define LANGFUNC_BLOCK_READER_INLINE inline
#else
#define LANGFUNC_BLOCK_READER_INLINE inline __attribute__((always_inline))
#endif

namespace langfunc {

// In the order of the registry: each set includes the ones before it.
enum class InstructionSet : uint8_t {
#define LANGFUNC_ENUMERATOR(Name, name, registers) Name,
    LANGFUNC_INSTRUCTION_SETS(LANGFUNC_ENUMERATOR)
#undef LANGFUNC_ENUMERATOR
};

// Every set of this build, in order, and the name of each.
inline constexpr InstructionSet kInstructionSets[] = {
#define LANGFUNC_SET(Name, name, registers) InstructionSet::Name,
    LANGFUNC_INSTRUCTION_SETS(LANGFUNC_SET)
#undef LANGFUNC_SET
};
inline constexpr const char* kInstructionSetNames[] = {
#define LANGFUNC_NAME(Name, name, registers) #name,
    LANGFUNC_INSTRUCTION_SETS(LANGFUNC_NAME)
#undef LANGFUNC_NAME
};

constexpr const char* instruction_set_name(InstructionSet set)
{
    return kInstructionSetNames[static_cast<int>(set)];
}

// The best set this CPU and system run: the last of the registry whose
// runs_name() holds.
InstructionSet supported_instruction_set();

// Whether this CPU and system run each set: runs_scalar() always, the
// others from the CPU's feature bits (base/instruction_set_x86.cpp).
#define LANGFUNC_RUNS(Name, name, registers) bool runs_##name();
LANGFUNC_INSTRUCTION_SETS(LANGFUNC_RUNS)
#undef LANGFUNC_RUNS

}  // namespace langfunc

#endif
