// The kernels of each instruction set: the one table that binds the paths of
// the families to the exports (see base/paths.h).  A set without a kernel of
// its own for some work names the best one below it that serves.
#include "../base/paths.h"

#include "../base/string_length.h"
#include "../charset/byte_map_avx2.h"
#include "../charset/byte_map_avx512.h"
#include "../charset/byte_map_scalar.h"
#include "../charset/byte_map_sse2.h"
#include "../charset/case_rules.h"
#include "../charset/oem_rules.h"
#include "../codepage/narrow.h"
#include "../codepage/widen.h"
#include "../collate/compare.h"

namespace langfunc {
namespace {

// clang-format off
constexpr Paths kScalarPaths = {
    .to_upper = {scalar::map_buffer<ToUpperRule>, scalar::map_string<ToUpperRule>},
    .to_lower = {scalar::map_buffer<ToLowerRule>, scalar::map_string<ToLowerRule>},
    .to_oem = {scalar::map_buffer<ToOemRule>, scalar::map_string<ToOemRule>},
    .from_oem = {scalar::map_buffer<FromOemRule>, scalar::map_string<FromOemRule>},
    .byte_string_length = scalar::terminated_length<uint8_t>,
    .unit_string_length = scalar::terminated_length<uint16_t>,
    .widen_counted = scalar::widen_counted,
    .widen_terminated = scalar::widen_terminated,
    .narrow_few = scalar::narrow_indexed,
    .narrow_many = scalar::narrow_indexed,
    .narrow_terminated = scalar::narrow_terminated,
    .narrow_searched = scalar::narrow_searched,
    .compare_bounded = scalar::compare_bounded,
    .compare_terminated = scalar::compare_terminated,
    .byte_permutes = false,
};

// Every kernel entry here has an SSE2 version of its own. Unlike the scalar table, which binds
// narrow_few and narrow_many to the same narrow_indexed, this one gives the two entries separate
// kernels, so which of them a caller picks matters from this set upwards.
constexpr Paths kSse2Paths = {
    .to_upper = {sse2::map_buffer<ToUpperRule>, sse2::map_string<ToUpperRule>},
    .to_lower = {sse2::map_buffer<ToLowerRule>, sse2::map_string<ToLowerRule>},
    .to_oem = {sse2::map_buffer<ToOemRule>, sse2::map_string<ToOemRule>},
    .from_oem = {sse2::map_buffer<FromOemRule>, sse2::map_string<FromOemRule>},
    .byte_string_length = sse2::terminated_length<uint8_t>,
    .unit_string_length = sse2::terminated_length<uint16_t>,
    .widen_counted = sse2::widen_counted,
    .widen_terminated = sse2::widen_terminated,
    .narrow_few = sse2::narrow_few,
    .narrow_many = sse2::narrow_many,
    .narrow_terminated = sse2::narrow_terminated,
    .narrow_searched = sse2::narrow_searched,
    .compare_bounded = sse2::compare_bounded,
    .compare_terminated = sse2::compare_terminated,
    .byte_permutes = false,
};

// Mapping, widening and three of the narrowing entries have AVX2 kernels; both string lengths,
// narrow_searched and both comparisons stay with SSE2. Borrowing downwards works because a CPU
// with AVX2 also runs SSE2. The reverse would break: a table must not name a kernel of a higher
// set, since its instructions would fault on a CPU that has only this one.
constexpr Paths kAvx2Paths = {
    .to_upper = {avx2::map_buffer<ToUpperRule>, avx2::map_string<ToUpperRule>},
    .to_lower = {avx2::map_buffer<ToLowerRule>, avx2::map_string<ToLowerRule>},
    .to_oem = {avx2::map_buffer<ToOemRule>, avx2::map_string<ToOemRule>},
    .from_oem = {avx2::map_buffer<FromOemRule>, avx2::map_string<FromOemRule>},
    .byte_string_length = sse2::terminated_length<uint8_t>,
    .unit_string_length = sse2::terminated_length<uint16_t>,
    .widen_counted = avx2::widen_counted,
    .widen_terminated = avx2::widen_terminated,
    .narrow_few = avx2::narrow_few,
    .narrow_many = avx2::narrow_many,
    .narrow_terminated = avx2::narrow_terminated,
    .narrow_searched = sse2::narrow_searched,
    .compare_bounded = sse2::compare_bounded,
    .compare_terminated = sse2::compare_terminated,
    .byte_permutes = false,
};

// Borrows the same five SSE2 kernels as the AVX2 table. This is the only table with byte_permutes
// set, so code that tests the flag behaves differently for this set alone; keep the flag in step
// with the kernels named here.
constexpr Paths kAvx512Paths = {
    .to_upper = {avx512::map_buffer<ToUpperRule>, avx512::map_string<ToUpperRule>},
    .to_lower = {avx512::map_buffer<ToLowerRule>, avx512::map_string<ToLowerRule>},
    .to_oem = {avx512::map_buffer<ToOemRule>, avx512::map_string<ToOemRule>},
    .from_oem = {avx512::map_buffer<FromOemRule>, avx512::map_string<FromOemRule>},
    .byte_string_length = sse2::terminated_length<uint8_t>,
    .unit_string_length = sse2::terminated_length<uint16_t>,
    .widen_counted = avx512::widen_counted,
    .widen_terminated = avx512::widen_terminated,
    .narrow_few = avx512::narrow_few,
    .narrow_many = avx512::narrow_many,
    .narrow_terminated = avx512::narrow_terminated,
    .narrow_searched = sse2::narrow_searched,
    .compare_bounded = sse2::compare_bounded,
    .compare_terminated = sse2::compare_terminated,
    .byte_permutes = true,
};
// clang-format on

}  // namespace

// Returns a reference to one of the constant tables above. They have static storage and are never
// written, so a caller may keep the reference, and threads may share it without a lock.
const Paths& PathsOf(InstructionSet set)
{
    // With no default label, a compiler that warns about unhandled enumerators can point here when
    // a set is added to the enum.
    switch (set) {
    case InstructionSet::Avx512: return kAvx512Paths;
    case InstructionSet::Avx2: return kAvx2Paths;
    case InstructionSet::Sse2: return kSse2Paths;
    // Leaves the switch to share the return below with values that match no case.
    case InstructionSet::Scalar: break;
    }
    // Unchosen, the zero value, has no case and ends here too, so it gets the table that asks
    // least of the CPU.
    return kScalarPaths;
}

}  // namespace langfunc
