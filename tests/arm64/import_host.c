// A host that links the import library instead of loading the DLL: it
// includes langfunc.h, as a host program does, so every call goes through
// the __imp_ pointer of its export, which the loader fills from the
// tervik.dll in the program's folder.  Built twice from the same objects:
// by clang and lld against libtervik.dll.a (-ltervik), and by lld-link
// /machine:arm64 against tervik.lib.
//   import_host.exe (the argument is not used)
#include "langfunc.h"
#include "runtime.h"

int test_main(const char* unused)
{
    (void)unused;
    char text[] = "\xE0\xE1 abc";
    char code_page[8];
    WCHAR units[3];
    check(GetModuleHandleA("tervik.dll") != NULL, "the imports name tervik.dll, which the loader mapped");
    check(GetANSICharset() == 186, "GetANSICharset");
    check(GetUserDefaultLangID() == TERVIK_LANGID, "GetUserDefaultLangID");
    check(CharUpperA(text) == text && same_text(text, "\xC0\xC1 ABC"), "CharUpperA");
    check(GetLocaleInfoA(TERVIK_LANGID, LOCALE_IDEFAULTANSICODEPAGE, code_page, sizeof code_page) == 5 &&
              same_text(code_page, "1257"),
          "GetLocaleInfoA");
    check(CompareStringA(LOCALE_USER_DEFAULT, 0, "co-op", -1, "coop", -1) == CSTR_LESS_THAN, "CompareStringA");
    check(MultiByteToWideChar(1257, 0, "A\xC0", -1, units, 3) == 3 && units[1] == 0x0104, "MultiByteToWideChar");
    if (failures() == 0) put_line("every call through the import library answered");
    return failures() ? 1 : 0;
}
