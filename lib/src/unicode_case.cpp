// The case maps of UTF-8 text: the byte tables of CharUpperA and CharLowerA,
// applied to the characters that have a byte.
#include "../../src/charset/case_tables.h"
#include "tervik.h"
#include "unicode_text.h"

using tervik_lib::bytes_of;
using tervik_lib::room_of;
using tervik_lib::terminate;
using tervik_lib::text_length;

namespace {

size_t map_case(const char* text, size_t length, const langfunc::ByteTable& map, char* target, size_t capacity)
{
    const langfunc::Crossed crossed = langfunc::utf8_through_byte_map(
        bytes_of(text), text_length(text, length), map, reinterpret_cast<uint8_t*>(target), room_of(capacity));
    terminate(target, capacity, crossed);
    return crossed.size;
}

}  // namespace

size_t tervik_utf8_upper(const char* text, size_t length, char* target, size_t capacity)
{
    return map_case(text, length, langfunc::UpperCaseTable, target, capacity);
}

size_t tervik_utf8_lower(const char* text, size_t length, char* target, size_t capacity)
{
    return map_case(text, length, langfunc::LowerCaseTable, target, capacity);
}
