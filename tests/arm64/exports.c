#include "exports.h"

#define RESOLVE(name) *(void**)&e.name = export_of(module, #name)

Exports exports_of(HMODULE module)
{
    Exports e;
    RESOLVE(CharUpperA);
    RESOLVE(CharLowerA);
    RESOLVE(CharUpperBuffA);
    RESOLVE(CharLowerBuffA);
    RESOLVE(CharToOemA);
    RESOLVE(OemToCharA);
    RESOLVE(CharToOemBuffA);
    RESOLVE(OemToCharBuffA);
    RESOLVE(IsCharAlphaA);
    RESOLVE(IsCharUpperA);
    RESOLVE(IsCharLowerA);
    RESOLVE(CompareStringA);
    RESOLVE(GetLocaleInfoA);
    RESOLVE(GetUserDefaultLangID);
    RESOLVE(GetSystemDefaultLangID);
    RESOLVE(GetANSICharset);
    RESOLVE(MultiByteToWideChar);
    RESOLVE(WideCharToMultiByte);
    return e;
}
