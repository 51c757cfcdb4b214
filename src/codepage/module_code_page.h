// ModuleCodePage and IsModuleCodePage: the one code page the conversions serve.
#ifndef LANGFUNC_MODULE_CODE_PAGE_H
#define LANGFUNC_MODULE_CODE_PAGE_H

#include "../locale/locale_info.h"
#include "../include/types.h"

namespace langfunc {

// The leading decimal digits of a text.
constexpr UINT LeadingNumber(const char* text)
{
    UINT number = 0;
    for (; *text >= '0' && *text <= '9'; ++text) number = number * 10 + static_cast<UINT>(*text - '0');
    return number;
}

// The module's ANSI code page, taken at build time from the text of the
// locale data's LOCALE_IDEFAULTANSICODEPAGE entry, so that the conversions
// accept exactly the code page that GetLocaleInfoA reports.
inline constexpr UINT kModuleCodePage = LeadingNumber(kDefaultAnsiCodePageText);
static_assert(kModuleCodePage == 1257);

inline UINT ModuleCodePage()
{
    return kModuleCodePage;
}

// True for ModuleCodePage and for 0 (CP_ACP); false for every other number.
inline bool IsModuleCodePage(UINT code_page)
{
    constexpr UINT kAnsiCodePage = 0;  // CP_ACP
    return code_page == kAnsiCodePage || code_page == kModuleCodePage;
}

}  // namespace langfunc

#endif
