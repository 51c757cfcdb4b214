// The instruction sets the fast paths are built for, and the best one this
// CPU runs.  Each path is compiled with function-level target attributes, so that
// the code outside them uses only the instructions of the build's baseline
// (plain i686 for the 32-bit DLL): no SSE2, AVX2 or AVX-512 instruction runs
// unless the CPU and the system support it.
#ifndef LANGFUNC_INSTRUCTION_SET_H
#define LANGFUNC_INSTRUCTION_SET_H

#include <stdint.h>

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

namespace langfunc {

// In order: each set includes the ones before it.
enum class InstructionSet : uint8_t { Scalar,
                                      Sse2,
                                      Avx2,
                                      Avx512 };

// The best set this CPU supports, from its CPUID feature bits; AVX2 also
// needs the system to save the AVX registers, and AVX-512 the opmask and
// ZMM registers besides, which XGETBV tells.
InstructionSet SupportedInstructionSet();

}  // namespace langfunc

#endif
