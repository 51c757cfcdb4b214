/*
 * host.c - a host program using tervik.dll in both ways open to a host:
 * linked against the import library, and loaded at run time with an export
 * resolved by its ordinal.
 *
 * Build it with mingw-w64, naming the import library before user32 and
 * kernel32 (the gcc driver adds those last), so that the Win32 names below
 * are taken from tervik.dll and not from the system:
 *
 *     i686-w64-mingw32-gcc host.c -I. -L. -ltervik -o host.exe
 *
 * (with a Microsoft linker: cl host.c tervik.lib).  Run it beside
 * tervik.dll; it prints what it asked and exits 0 when every answer is the
 * module's.
 */
#include <stdio.h>
#include <string.h>

#include "langfunc.h"

typedef int(WINAPI* GetLocaleInfoAProc)(LCID, LCTYPE, LPSTR, int);

static int failures;

static void expect(int holds, const char* what)
{
    printf("%s %s\n", holds ? "ok  " : "FAIL", what);
    if (!holds) failures++;
}

static void linked_by_name(void)
{
    char code_page[8];
    char letters[] = "\xC0\xC1\xC2 ABC"; /* Windows-1251 capitals, then ASCII */
    WCHAR wide[2];

    expect(GetUserDefaultLangID() == 0x0427, "GetUserDefaultLangID() is 0x0427, Lithuanian");
    expect(GetLocaleInfoA(0x0427, LOCALE_IDEFAULTANSICODEPAGE, code_page, sizeof code_page) == 5 &&
               strcmp(code_page, "1257") == 0,
           "GetLocaleInfoA(0x0427, LOCALE_IDEFAULTANSICODEPAGE) is \"1257\"");

    /* Truth values are -1, not 1: test them for nonzero, as for the system's. */
    expect(IsCharAlphaA((CHAR)0xE0) != 0, "IsCharAlphaA(0xE0) is true");

    CharLowerA(letters);
    expect(strcmp(letters, "\xE0\xE1\xE2 abc") == 0, "CharLowerA lowers Windows-1251 and ASCII capitals in place");
    expect(CharLowerA((LPSTR)(ULONG_PTR)0xA3) == (LPSTR)(ULONG_PTR)0xBC, "CharLowerA(0xA3) is 0xBC");

    expect(CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, "co-op", -1, "CO-OP", -1) == CSTR_EQUAL,
           "CompareStringA ignoring case: co-op equals CO-OP");
    expect(CompareStringA(LOCALE_USER_DEFAULT, 0, "co-op", -1, "coop", -1) == CSTR_LESS_THAN,
           "CompareStringA in word sort: co-op before coop");

    expect(MultiByteToWideChar(CP_ACP, 0, "\xC0", -1, wide, 2) == 2 && wide[0] == 0x0104 && wide[1] == 0,
           "MultiByteToWideChar(CP_ACP, 0xC0) is U+0104");
}

static void loaded_by_ordinal(void)
{
    char language[16] = "";
    HMODULE module = LoadLibraryA("tervik.dll");
    GetLocaleInfoAProc get_locale_info = NULL;

    if (module != NULL)
        get_locale_info = (GetLocaleInfoAProc)(void (*)(void))GetProcAddress(
            module, MAKEINTRESOURCEA(TERVIK_ORD_GetLocaleInfoA));
    expect(get_locale_info != NULL, "tervik.dll loads and exports ordinal 11");
    if (get_locale_info != NULL)
        expect(get_locale_info(0x0427, LOCALE_SENGLANGUAGE, language, sizeof language) == 11 &&
                   strcmp(language, "Lithuanian") == 0,
               "ordinal 11 answers LOCALE_SENGLANGUAGE with \"Lithuanian\"");
    if (module != NULL) FreeLibrary(module);
}

int main(void)
{
    linked_by_name();
    loaded_by_ordinal();
    return failures == 0 ? 0 : 1;
}
