// The AVX-512 kernels; the string lengths, the searched narrowing and the
// comparisons are SSE2's, which AVX-512 has no faster way for.
#include "paths.h"

#include "../base/string_length_sse2.h"
#include "../charset/byte_map_avx512.h"
#include "../charset/case_rules.h"
#include "../charset/oem_rules.h"
#include "../codepage/narrow.h"
#include "../codepage/widen.h"
#include "../collate/compare.h"

namespace langfunc {

// clang-format off
constinit const Paths kAvx512Paths = {
    .to_upper = {avx512::map_buffer<ToUpperRule>, avx512::map_string<ToUpperRule>},
    .to_lower = {avx512::map_buffer<ToLowerRule>, avx512::map_string<ToLowerRule>},
    .to_oem = {avx512::map_buffer<ToOemRule>, avx512::map_string<ToOemRule>},
    .from_oem = {avx512::map_buffer<FromOemRule>, avx512::map_string<FromOemRule>},
    .unit_string_length = sse2::terminated_length<uint16_t>,
    .multi_byte_to_wide_char = avx512::multi_byte_to_wide_char,
    .narrow_few = avx512::narrow_few,
    .narrow_many = avx512::narrow_many,
    .narrow_terminated = avx512::narrow_terminated,
    .narrow_searched = sse2::narrow_searched,
    .compare_bounded = sse2::compare_bounded,
    .compare_terminated = sse2::compare_terminated,
    .set = InstructionSet::Avx512,
};
// clang-format on

}  // namespace langfunc
