// MultiByteToWideChar and WideCharToMultiByte.  Calls whose counts fit go to
// the exports as they are.  Otherwise the source's count is made definite
// (a terminated source counts its zero), cut to the capacity, and converted
// in pieces: one byte is one code unit, so pieces convert alike wherever
// they are cut.
#include <string.h>

#include <type_traits>

#include "../../src/codepage/module_code_page.h"
#include "counts.h"
#include "langfunc.h"
#include "tervik.h"

using tervik_lib::count_or_terminated;
using tervik_lib::fits;
using tervik_lib::in_pieces;
using tervik_lib::low_32_bits;

static_assert(std::is_same_v<tervik_wchar, WCHAR>);
static_assert(sizeof(int) == sizeof(BOOL));

namespace {

// A call the export can take: counts that fit, and not a mere count of a
// terminated source, which could be longer than the export's count.
bool export_takes(size_t count, size_t capacity)
{
    return (fits(count) || count == TERVIK_TERMINATED) && fits(capacity) &&
           !(count == TERVIK_TERMINATED && capacity == 0);
}

size_t units_with_zero(const tervik_wchar* source)
{
    size_t n = 0;
    while (source[n] != 0) ++n;
    return n + 1;
}

// The units converted: all of them when only counting, else no more than
// the target holds.
size_t converted(size_t count, size_t capacity)
{
    return capacity == 0 || count < capacity ? count : capacity;
}

}  // namespace

size_t tervik_multi_byte_to_wide_char(unsigned long code_page, const char* source, size_t count, tervik_wchar* target,
                                      size_t capacity)
{
    const UINT page = low_32_bits(code_page);
    if (export_takes(count, capacity))
        return static_cast<size_t>(
            MultiByteToWideChar(page, 0, source, count_or_terminated(count), target, static_cast<int>(capacity)));
    if (!langfunc::is_module_code_page(page)) return 0;
    if (count == TERVIK_TERMINATED) count = strlen(source) + 1;
    const size_t n = converted(count, capacity);
    if (capacity != 0)
        in_pieces(n, [&](size_t at, size_t m) {
            MultiByteToWideChar(page, 0, source + at, static_cast<int>(m), target + at, static_cast<int>(m));
        });
    return n;
}

size_t tervik_wide_char_to_multi_byte(unsigned long code_page, const tervik_wchar* source, size_t count, char* target,
                                      size_t capacity, const char* default_char, int* used_default)
{
    const UINT page = low_32_bits(code_page);
    if (export_takes(count, capacity))
        return static_cast<size_t>(WideCharToMultiByte(page, 0, source, count_or_terminated(count), target,
                                                       static_cast<int>(capacity), default_char, used_default));
    if (!langfunc::is_module_code_page(page)) return 0;
    if (count == TERVIK_TERMINATED) count = units_with_zero(source);
    const size_t n = converted(count, capacity);
    BOOL used = 0;
    if (capacity != 0)
        in_pieces(n, [&](size_t at, size_t m) {
            BOOL piece_used = 0;
            WideCharToMultiByte(page, 0, source + at, static_cast<int>(m), target + at, static_cast<int>(m),
                                default_char, &piece_used);
            used |= piece_used;
        });
    if (used_default) *used_default = used;
    return n;
}
