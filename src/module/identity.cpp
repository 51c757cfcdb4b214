// The module's locale identity: Lithuanian (0x0427), BALTIC_CHARSET.
#include "../include/langfunc.h"

LANGID LANGFUNC_API GetUserDefaultLangID(void)
{
    return TERVIK_LANGID;
}

LANGID LANGFUNC_API GetSystemDefaultLangID(void)
{
    return GetUserDefaultLangID();
}

UINT LANGFUNC_API GetANSICharset(void)
{
    return TERVIK_ANSI_CHARSET;
}
