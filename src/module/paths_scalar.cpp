// The scalar kernels: the path of every CPU, whose results and stores every
// other path gives byte for byte.
#include "paths.h"

#include "../base/string_length.h"
#include "../charset/byte_map_scalar.h"
#include "../charset/case_rules.h"
#include "../charset/oem_rules.h"
#include "../codepage/narrow.h"
#include "../codepage/widen.h"
#include "../collate/compare.h"

namespace langfunc {

// clang-format off
constinit const Paths kScalarPaths = {
    .to_upper = {scalar::map_buffer<ToUpperRule>, scalar::map_string<ToUpperRule>},
    .to_lower = {scalar::map_buffer<ToLowerRule>, scalar::map_string<ToLowerRule>},
    .to_oem = {scalar::map_buffer<ToOemRule>, scalar::map_string<ToOemRule>},
    .from_oem = {scalar::map_buffer<FromOemRule>, scalar::map_string<FromOemRule>},
    .unit_string_length = scalar::terminated_length<uint16_t>,
    .multi_byte_to_wide_char = scalar::multi_byte_to_wide_char,
    .narrow_few = scalar::narrow_indexed,
    .narrow_many = scalar::narrow_indexed,
    .narrow_terminated = scalar::narrow_terminated,
    .narrow_searched = scalar::narrow_searched,
    .compare_bounded = scalar::compare_bounded,
    .compare_terminated = scalar::compare_terminated,
    .set = InstructionSet::Scalar,
};
// clang-format on

}  // namespace langfunc
