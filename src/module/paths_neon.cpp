// The NEON kernels of ARM64: the byte maps, the string lengths, both
// conversions and the comparisons (the narrowing without the index is the
// scalar path's).
#include "paths.h"

#include "../base/string_length_neon.h"
#include "../charset/byte_map_neon.h"
#include "../charset/case_rules.h"
#include "../charset/oem_rules.h"
#include "../codepage/narrow.h"
#include "../codepage/widen.h"
#include "../collate/compare.h"

namespace langfunc {

// clang-format off
constinit const Paths kNeonPaths = {
    .to_upper = {neon::map_buffer<ToUpperRule>, neon::map_string<ToUpperRule>},
    .to_lower = {neon::map_buffer<ToLowerRule>, neon::map_string<ToLowerRule>},
    .to_oem = {neon::map_buffer<ToOemRule>, neon::map_string<ToOemRule>},
    .from_oem = {neon::map_buffer<FromOemRule>, neon::map_string<FromOemRule>},
    .unit_string_length = neon::terminated_length<uint16_t>,
    .multi_byte_to_wide_char = neon::multi_byte_to_wide_char,
    .narrow_few = neon::narrow_indexed,
    .narrow_many = neon::narrow_indexed,
    .narrow_terminated = neon::narrow_terminated,
    .narrow_searched = scalar::narrow_searched,
    .compare_bounded = neon::compare_bounded,
    .compare_terminated = neon::compare_terminated,
    .set = InstructionSet::Neon,
};
// clang-format on

}  // namespace langfunc
