#include "module_code_page.h"

#include "../locale/locale_info.h"

namespace langfunc {

UINT ModuleCodePage()
{
    // The leading decimal digits of the entry; the entry is "1257".
    const char* text = LocaleInfoEntry(kLocaleDefaultAnsiCodePage);
    UINT number = 0;
    for (; *text >= '0' && *text <= '9'; ++text) number = number * 10 + static_cast<UINT>(*text - '0');
    return number;
}

bool IsModuleCodePage(UINT code_page)
{
    constexpr UINT kAnsiCodePage = 0;  // CP_ACP
    return code_page == kAnsiCodePage || code_page == ModuleCodePage();
}

}  // namespace langfunc
