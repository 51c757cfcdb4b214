// LocaleInfoTable, in LCTYPE order, from the list of locale_texts.h.
#include "locale_info.h"
#include "locale_texts.h"

namespace langfunc {

#define LANGFUNC_TEXT_OF(type, name, text) text,
constinit const char* const LocaleInfoTable[kLocaleInfoCount] = {LANGFUNC_LOCALE_TEXTS(LANGFUNC_TEXT_OF)};
#undef LANGFUNC_TEXT_OF

// The types in table order: the two ranges that locale_info_entry serves.
#define LANGFUNC_TYPE_OF(type, name, text) type,
constexpr LCTYPE kTableTypes[] = {LANGFUNC_LOCALE_TEXTS(LANGFUNC_TYPE_OF)};
#undef LANGFUNC_TYPE_OF

constexpr bool in_two_ranges()
{
    for (int i = 0; i < kLocaleInfoCount; ++i)
        if (kTableTypes[i] != (i < 90 ? 0x01u + i : 0x1001u + (i - 90))) return false;
    return true;
}
static_assert(sizeof kTableTypes / sizeof kTableTypes[0] == kLocaleInfoCount && in_two_ranges(),
              "the locale texts answer LCTYPE 0x01..0x5A and 0x1001..0x1014, in that order");

const char* locale_info_entry(LCTYPE type)
{
    // Unsigned differences: one comparison per range.
    if (type - 0x01u < 90u) return LocaleInfoTable[type - 0x01u];
    if (type - 0x1001u < 20u) return LocaleInfoTable[90u + (type - 0x1001u)];
    return nullptr;
}

}  // namespace langfunc
