// CharUpperA, CharLowerA and their buffer forms: case mapping in place.
#include "../include/langfunc.h"
#include "../base/paths.h"
#include "case_rules.h"

namespace {

using langfunc::active_paths;
using langfunc::ByteMapKernels;
using langfunc::Paths;

// The string forms take a value below 0x100 as a character, not an address:
// no string lives in the first page.
constexpr uintptr_t kFirstAddress = 0x100;

template <class Rule, ByteMapKernels Paths::*kMaps>
LPSTR map_character_or_string(LPSTR argument)
{
    const auto value = reinterpret_cast<uintptr_t>(argument);
    if (value < kFirstAddress) return reinterpret_cast<LPSTR>(uintptr_t{Rule::table()[static_cast<uint8_t>(value)]});
    auto* text = reinterpret_cast<uint8_t*>(argument);
    (active_paths().*kMaps).string(text, text);
    return argument;
}

// The length is a signed count: zero or less maps nothing.  It comes back as
// passed.
template <ByteMapKernels Paths::*kMaps>
DWORD map_buffer_in_place(LPSTR buffer, DWORD length)
{
    const auto count = static_cast<int32_t>(length);
    if (count > 0) {
        auto* bytes = reinterpret_cast<uint8_t*>(buffer);
        (active_paths().*kMaps).buffer(bytes, bytes, static_cast<size_t>(count));
    }
    return length;
}

}  // namespace

LPSTR LANGFUNC_API CharUpperA(LPSTR lpsz)
{
    return map_character_or_string<langfunc::ToUpperRule, &Paths::to_upper>(lpsz);
}

LPSTR LANGFUNC_API CharLowerA(LPSTR lpsz)
{
    return map_character_or_string<langfunc::ToLowerRule, &Paths::to_lower>(lpsz);
}

DWORD LANGFUNC_API CharUpperBuffA(LPSTR lpsz, DWORD cchLength)
{
    return map_buffer_in_place<&Paths::to_upper>(lpsz, cchLength);
}

DWORD LANGFUNC_API CharLowerBuffA(LPSTR lpsz, DWORD cchLength)
{
    return map_buffer_in_place<&Paths::to_lower>(lpsz, cchLength);
}
