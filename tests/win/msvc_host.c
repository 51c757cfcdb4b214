/*
 * A host built the Microsoft way: compiled by clang for i686-pc-windows-msvc
 * and linked by lld-link against tervik.lib alone, with no SDK headers, no C
 * runtime and no system library.  It declares the exports itself, as their
 * documented prototypes give them, so the stdcall names the compiler makes
 * (_Name@bytes) must be those that the import library holds.  It calls every
 * export, most through __imp_ pointers (dllimport), two through the
 * library's jump thunks, and its exit status is the number of wrong answers.
 */
typedef unsigned short WCHAR;
typedef int BOOL;
typedef unsigned long DWORD;
typedef unsigned int UINT;
typedef unsigned short LANGID;

#define IMPORT __declspec(dllimport)

IMPORT int __stdcall MultiByteToWideChar(UINT, DWORD, const char*, int, WCHAR*, int);
IMPORT int __stdcall WideCharToMultiByte(UINT, DWORD, const WCHAR*, int, char*, int, const char*, BOOL*);
IMPORT UINT __stdcall GetANSICharset(void);
IMPORT BOOL __stdcall OemToCharBuffA(const char*, char*, DWORD);
IMPORT BOOL __stdcall OemToCharA(const char*, char*);
IMPORT BOOL __stdcall IsCharUpperA(char);
IMPORT BOOL __stdcall IsCharLowerA(char);
IMPORT BOOL __stdcall IsCharAlphaA(char);
IMPORT LANGID __stdcall GetUserDefaultLangID(void);
IMPORT LANGID __stdcall GetSystemDefaultLangID(void);
IMPORT int __stdcall GetLocaleInfoA(DWORD, DWORD, char*, int);
IMPORT int __stdcall CompareStringA(DWORD, DWORD, const char*, int, const char*, int);
IMPORT DWORD __stdcall CharUpperBuffA(char*, DWORD);
IMPORT char* __stdcall CharUpperA(char*);
IMPORT BOOL __stdcall CharToOemBuffA(const char*, char*, DWORD);
IMPORT BOOL __stdcall CharToOemA(const char*, char*);
/* Without dllimport: the call goes through the import library's thunk. */
DWORD __stdcall CharLowerBuffA(char*, DWORD);
char* __stdcall CharLowerA(char*);

static char text[16];
static WCHAR wide[4];
static const WCHAR wide_source[] = {0x0104, 'a', 0};

static int same(const char* a, const char* b)
{
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

static void put(const char* s)
{
    char* d = text;
    while ((*d++ = *s++) != 0) {}
}

int start(void)
{
    int wrong = 0;
    BOOL used = 1;
    wrong += MultiByteToWideChar(1257, 0, "\xC0", -1, wide, 4) != 2 || wide[0] != 0x0104;
    wrong += WideCharToMultiByte(1257, 0, wide_source, -1, text, 16, 0, &used) != 3 || !same(text, "\xC0"
                                                                                                   "a") ||
             used;
    wrong += GetANSICharset() != 186;
    wrong += GetUserDefaultLangID() != 0x0427 || GetSystemDefaultLangID() != 0x0427;
    wrong += GetLocaleInfoA(0x0427, 0x1004, text, 16) != 5 || !same(text, "1257");
    wrong += !IsCharUpperA('A') || !IsCharLowerA('a') || !IsCharAlphaA((char)0xE0) || IsCharAlphaA('1');
    wrong += CompareStringA(0x0427, 0, "a", -1, "b", -1) != 1;
    put("abc");
    wrong += CharUpperBuffA(text, 3) != 3 || !same(text, "ABC");
    wrong += CharUpperA((char*)0xE0) != (char*)0xC0;
    wrong += CharLowerBuffA(text, 3) != 3 || !same(text, "abc");
    wrong += CharLowerA((char*)'A') != (char*)'a';
    wrong += !CharToOemBuffA("abc", text, 3) || !CharToOemA("abc", text) || !same(text, "abc");
    wrong += !OemToCharBuffA("abc", text, 3) || !OemToCharA("abc", text) || !same(text, "abc");
    return wrong;
}
