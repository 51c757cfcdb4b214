#include "../include/langfunc.h"
#include "../platform/platform.h"
#include "locale_info.h"

namespace {
constexpr LCID kPrimaryLanguageMask = 0x3FF;
constexpr LCID kPrimaryLanguage = TERVIK_LANGID & kPrimaryLanguageMask;
constexpr LCTYPE kNoUserOverride = 0x80000000;  // LOCALE_NOUSEROVERRIDE
}  // namespace

// A copy cut short by a small buffer is a success: it returns cchData and
// writes no terminator.
int LANGFUNC_API GetLocaleInfoA(LCID Locale, LCTYPE LCType, LPSTR lpLCData, int cchData)
{
    if ((Locale & kPrimaryLanguageMask) != kPrimaryLanguage) return 0;
    const char* entry = langfunc::locale_info_entry(LCType & ~kNoUserOverride);
    if (entry == nullptr) return 0;
    const int size = platform::string_length(entry) + 1;
    if (cchData <= 0) return size;
    const int copied = size < cchData ? size : cchData;
    for (int i = 0; i < copied; ++i) lpLCData[i] = entry[i];
    return copied;
}
