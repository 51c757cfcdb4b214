// ModuleCodePage and IsModuleCodePage: the one code page the conversions serve.
#ifndef LANGFUNC_MODULE_CODE_PAGE_H
#define LANGFUNC_MODULE_CODE_PAGE_H

#include "../module/types.h"

namespace langfunc {

// The module's ANSI code page, read from the locale data's
// LOCALE_IDEFAULTANSICODEPAGE text at each call, so that the conversions
// accept exactly the code page that GetLocaleInfoA reports.
UINT ModuleCodePage();

// True for ModuleCodePage and for 0 (CP_ACP); false for every other number.
bool IsModuleCodePage(UINT code_page);

}  // namespace langfunc

#endif
