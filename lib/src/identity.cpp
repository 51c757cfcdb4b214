// The module's identity: GetUserDefaultLangID, GetSystemDefaultLangID and
// GetANSICharset.
#include "langfunc.h"
#include "tervik.h"

unsigned tervik_get_user_default_lang_id(void)
{
    return GetUserDefaultLangID();
}

unsigned tervik_get_system_default_lang_id(void)
{
    return GetSystemDefaultLangID();
}

unsigned tervik_get_ansi_charset(void)
{
    return GetANSICharset();
}
