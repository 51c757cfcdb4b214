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
// type lies outside both runs.
const char* LocaleInfoEntry(LCTYPE type);

// LOCALE_IDEFAULTANSICODEPAGE, read by the code page conversions.
constexpr LCTYPE kLocaleDefaultAnsiCodePage = 0x1004;

// That entry's text, here so that the conversions can take their code page
// number from it at build time.
inline constexpr char kDefaultAnsiCodePageText[] = "1257";

}  // namespace langfunc

#endif
