// kModuleCodePage and is_module_code_page: the one code page the conversions serve.
#ifndef LANGFUNC_MODULE_CODE_PAGE_H
#define LANGFUNC_MODULE_CODE_PAGE_H

#include "../include/types.h"

namespace langfunc {

// The module's ANSI code page, which GetLocaleInfoA names too (the locale's
// text is checked against it at build time).
inline constexpr UINT kModuleCodePage = TERVIK_CODE_PAGE;

// True for kModuleCodePage and for 0 (CP_ACP); false for every other number.
inline bool is_module_code_page(UINT code_page)
{
    constexpr UINT kAnsiCodePage = 0;  // CP_ACP
    return code_page == kAnsiCodePage || code_page == kModuleCodePage;
}

}  // namespace langfunc

#endif
