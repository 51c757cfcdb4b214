// The module's locale identity: Lithuanian (0x0427), BALTIC_CHARSET.
#include "langfunc.h"

namespace {
constexpr LANGID kLithuanian = 0x0427;  // LANG_LITHUANIAN, SUBLANG_DEFAULT
constexpr UINT kBalticCharset = 186;
}  // namespace

LANGID LANGFUNC_API GetUserDefaultLangID(void)
{
    return kLithuanian;
}

LANGID LANGFUNC_API GetSystemDefaultLangID(void)
{
    return GetUserDefaultLangID();
}

UINT LANGFUNC_API GetANSICharset(void)
{
    return kBalticCharset;
}
