// The instruction sets the fast paths are built for, and the one this process
// runs.  Each path is compiled with function-level target attributes, so that
// the code outside them uses only the instructions of the build's baseline
// (plain i686 for the 32-bit DLL): no SSE2 or AVX2 instruction runs unless
// the CPU and the system support it.
#ifndef LANGFUNC_INSTRUCTION_SET_H
#define LANGFUNC_INSTRUCTION_SET_H

#include <stdint.h>

#define LANGFUNC_SSE2 __attribute__((target("sse2")))
#define LANGFUNC_AVX2 __attribute__((target("avx2")))
// For the steps of an AVX2 block: always inlined, so that no 256-bit value
// crosses a call.
#define LANGFUNC_AVX2_INLINE LANGFUNC_AVX2 inline __attribute__((always_inline))

// The string loops read whole blocks that never cross into another page,
// which may reach past the terminator; the address sanitizer must not count
// those bytes as an overflow.  The real DLL's guard-page tests prove the bound.
#define LANGFUNC_READS_WHOLE_BLOCKS __attribute__((no_sanitize("address")))

namespace langfunc {

// True when `size` bytes from `at` lie in one page, so that reading them
// cannot fault if the first one can be read.
inline bool within_one_page(const void* at, unsigned size)
{
    constexpr uintptr_t kPage = 4096;
    return (reinterpret_cast<uintptr_t>(at) & (kPage - 1)) <= kPage - size;
}

}  // namespace langfunc

namespace langfunc {

// In order: each set includes the ones before it.
enum class InstructionSet : uint8_t { Unchosen,
                                      Scalar,
                                      Sse2,
                                      Avx2 };

// The best set this CPU supports, from its CPUID feature bits; AVX2 also
// needs the system to save the AVX registers, which XGETBV tells.
InstructionSet SupportedInstructionSet();

namespace detail {
extern uint8_t chosen_instruction_set;  // an InstructionSet
InstructionSet choose_instruction_set();
}  // namespace detail

// The set the fast paths run, chosen at the first call that asks.  Threads
// asking at once each find the same answer and store the same byte, so the
// choice needs no lock, and nothing runs at load.
inline InstructionSet ActiveInstructionSet()
{
    const auto set = static_cast<InstructionSet>(__atomic_load_n(&detail::chosen_instruction_set, __ATOMIC_RELAXED));
    if (__builtin_expect(set != InstructionSet::Unchosen, 1)) return set;
    return detail::choose_instruction_set();
}

}  // namespace langfunc

#endif
