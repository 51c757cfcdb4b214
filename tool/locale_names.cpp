// The LCTYPE names that `tervik locale` accepts and shows.
#include "locale_names.h"

#include "../src/locale/locale_texts.h"

namespace tool {

const std::vector<LocaleName>& locale_names()
{
#define TERVIK_TOOL_NAME_OF(type, name, text) {type, #name},
    static const std::vector<LocaleName> table = {LANGFUNC_LOCALE_TEXTS(TERVIK_TOOL_NAME_OF)};
#undef TERVIK_TOOL_NAME_OF
    return table;
}

}  // namespace tool
