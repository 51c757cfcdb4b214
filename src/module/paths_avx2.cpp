// The AVX2 kernels; the string lengths, the searched narrowing and the
// comparisons are SSE2's, which AVX2 has no faster way for.
#include "paths.h"

#include "../base/string_length_sse2.h"
#include "../charset/byte_map_avx2.h"
#include "../charset/case_rules.h"
#include "../charset/oem_rules.h"
#include "../codepage/narrow.h"
#include "../codepage/widen.h"
#include "../collate/compare.h"

namespace langfunc {

// clang-format off
constinit const Paths kAvx2Paths = {
    .to_upper = {avx2::map_buffer<ToUpperRule>, avx2::map_string<ToUpperRule>},
    .to_lower = {avx2::map_buffer<ToLowerRule>, avx2::map_string<ToLowerRule>},
    .to_oem = {avx2::map_buffer<ToOemRule>, avx2::map_string<ToOemRule>},
    .from_oem = {avx2::map_buffer<FromOemRule>, avx2::map_string<FromOemRule>},
    .unit_string_length = sse2::terminated_length<uint16_t>,
    .multi_byte_to_wide_char = avx2::multi_byte_to_wide_char,
    .narrow_few = avx2::narrow_few,
    .narrow_many = avx2::narrow_many,
    .narrow_terminated = avx2::narrow_terminated,
    .narrow_searched = sse2::narrow_searched,
    .compare_bounded = sse2::compare_bounded,
    .compare_terminated = sse2::compare_terminated,
    .set = InstructionSet::Avx2,
};
// clang-format on

}  // namespace langfunc
