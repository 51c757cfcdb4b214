// LocaleInfoTable: the locale strings of the module's one locale, Lithuanian.
#ifndef LANGFUNC_LOCALE_INFO_H
#define LANGFUNC_LOCALE_INFO_H

#include "../include/types.h"

namespace langfunc {

// 110 zero-terminated Windows-1257 strings: index 0..89 answer LCTYPE
// 0x01..0x5A, index 90..109 answer LCTYPE 0x1001..0x1014.
constexpr int kLocaleInfoCount = 110;
extern const char* const LocaleInfoTable[kLocaleInfoCount];

// The string that answers `type` (bit 31 already cleared), or null when the
// type lies outside both ranges.
const char* locale_info_entry(LCTYPE type);

// The text of LOCALE_IDEFAULTANSICODEPAGE (0x1004), which must name the code
// page that the conversions accept.
inline constexpr char kDefaultAnsiCodePageText[] = "1257";

// True when `text` is the decimal digits of `number` and nothing else.
constexpr bool is_decimal_text(const char* text, UINT number)
{
    UINT read = 0;
    for (; *text >= '0' && *text <= '9'; ++text) read = read * 10 + static_cast<UINT>(*text - '0');
    return *text == 0 && read == number;
}
static_assert(is_decimal_text(kDefaultAnsiCodePageText, TERVIK_CODE_PAGE), "the locale names the module's code page");

}  // namespace langfunc

#endif
