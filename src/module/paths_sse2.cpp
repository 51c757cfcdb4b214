// The SSE2 kernels.
#include "paths.h"

#include "../base/string_length_sse2.h"
#include "../charset/byte_map_sse2.h"
#include "../charset/case_rules.h"
#include "../charset/oem_rules.h"
#include "../codepage/narrow.h"
#include "../codepage/widen.h"
#include "../collate/compare.h"

namespace langfunc {

// clang-format off
constinit const Paths kSse2Paths = {
    .to_upper = {sse2::map_buffer<ToUpperRule>, sse2::map_string<ToUpperRule>},
    .to_lower = {sse2::map_buffer<ToLowerRule>, sse2::map_string<ToLowerRule>},
    .to_oem = {sse2::map_buffer<ToOemRule>, sse2::map_string<ToOemRule>},
    .from_oem = {sse2::map_buffer<FromOemRule>, sse2::map_string<FromOemRule>},
    .unit_string_length = sse2::terminated_length<uint16_t>,
    .multi_byte_to_wide_char = sse2::multi_byte_to_wide_char,
    .narrow_few = sse2::narrow_few,
    .narrow_many = sse2::narrow_many,
    .narrow_terminated = sse2::narrow_terminated,
    .narrow_searched = sse2::narrow_searched,
    .compare_bounded = sse2::compare_bounded,
    .compare_terminated = sse2::compare_terminated,
    .set = InstructionSet::Sse2,
};
// clang-format on

}  // namespace langfunc
