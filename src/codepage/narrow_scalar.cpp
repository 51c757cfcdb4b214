// WideCharToMultiByte on every CPU: unit by unit through the index, or
// through CodePageTable where there is no storage for the index.
#include "../base/string_length.h"
#include "narrow.h"

namespace langfunc::scalar {

bool narrow_indexed(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int n, uint8_t default_byte)
{
    Encoder<IndexSearch> encoder(IndexSearch{lookup}, default_byte);
    narrow_by_search(src, dst, n, encoder);
    return encoder.used_default();
}

int narrow_terminated(const ReverseLookup& lookup, const WCHAR* src, uint8_t* dst, int capacity, uint8_t default_byte,
                      bool& used_default)
{
    const int n = terminated_length(reinterpret_cast<const uint16_t*>(src), capacity);
    used_default = narrow_indexed(lookup, src, dst, n, default_byte);
    return n;
}

bool narrow_searched(const WCHAR* src, uint8_t* dst, int n, uint8_t default_byte)
{
    Encoder<TableSearch> encoder(TableSearch{}, default_byte);
    narrow_by_search(src, dst, n, encoder);
    return encoder.used_default();
}

}  // namespace langfunc::scalar
