// tervik_transcript.exe SEED CALLS FILE: the transcript of the random calls
// (call_transcript.h) made on tervik.dll, loaded by the Windows loader from
// this program's folder and resolved by name, written to FILE.  The native
// tests hold libtervik to it.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "call_transcript.h"
#include "langfunc.h"

namespace {

using call_transcript::Unit;

// Function is the exact pointer type of the export, given by the caller, so the calling convention
// travels with it. A missing name ends the process with code 2 here, before main opens FILE, so a
// file from an earlier run stays as it was.
template <typename Function>
Function resolve(HMODULE dll, const char* name)
{
    FARPROC address = GetProcAddress(dll, name);
    if (address == nullptr) {
        std::fprintf(stderr, "tervik.dll has no export %s\n", name);
        std::exit(2);
    }
    // The step through void* keeps compilers from warning about a cast between unrelated function
    // types.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(address));
}

// The exports of the DLL over the transcript's portable types.
struct Dll {
    // decltype does not evaluate its operand, so naming an export here takes only its type and
    // creates no import; the address comes from resolve alone. The leading :: is needed because
    // members of this struct carry the same names and would hide the global functions.
    explicit Dll(HMODULE dll)
        : upper(resolve<decltype(&::CharUpperA)>(dll, "CharUpperA")),
          lower(resolve<decltype(&::CharLowerA)>(dll, "CharLowerA")),
          upper_buff(resolve<decltype(&::CharUpperBuffA)>(dll, "CharUpperBuffA")),
          lower_buff(resolve<decltype(&::CharLowerBuffA)>(dll, "CharLowerBuffA")),
          alpha(resolve<decltype(&::IsCharAlphaA)>(dll, "IsCharAlphaA")),
          is_upper(resolve<decltype(&::IsCharUpperA)>(dll, "IsCharUpperA")),
          is_lower(resolve<decltype(&::IsCharLowerA)>(dll, "IsCharLowerA")),
          to_oem(resolve<decltype(&::CharToOemA)>(dll, "CharToOemA")),
          from_oem(resolve<decltype(&::OemToCharA)>(dll, "OemToCharA")),
          to_oem_buff(resolve<decltype(&::CharToOemBuffA)>(dll, "CharToOemBuffA")),
          from_oem_buff(resolve<decltype(&::OemToCharBuffA)>(dll, "OemToCharBuffA")),
          compare(resolve<decltype(&::CompareStringA)>(dll, "CompareStringA")),
          locale_info(resolve<decltype(&::GetLocaleInfoA)>(dll, "GetLocaleInfoA")),
          user_lang(resolve<decltype(&::GetUserDefaultLangID)>(dll, "GetUserDefaultLangID")),
          system_lang(resolve<decltype(&::GetSystemDefaultLangID)>(dll, "GetSystemDefaultLangID")),
          charset(resolve<decltype(&::GetANSICharset)>(dll, "GetANSICharset")),
          widen(resolve<decltype(&::MultiByteToWideChar)>(dll, "MultiByteToWideChar")),
          narrow(resolve<decltype(&::WideCharToMultiByte)>(dll, "WideCharToMultiByte"))
    {
    }

    // The pointer goes through untouched because it need not be an address: a value below 0x100 is
    // a character, so 0x61 comes back as 0x41.
    char* CharUpperA(char* s) { return upper(s); }
    char* CharLowerA(char* s) { return lower(s); }
    std::uint32_t CharUpperBuffA(char* s, std::uint32_t n) { return upper_buff(s, n); }
    std::uint32_t CharLowerBuffA(char* s, std::uint32_t n) { return lower_buff(s, n); }
    // The BOOL is passed on as a number and not reduced to true or false, so an answer of -1 stays
    // distinct from 1.
    std::int32_t IsCharAlphaA(char c) { return alpha(c); }
    std::int32_t IsCharUpperA(char c) { return is_upper(c); }
    std::int32_t IsCharLowerA(char c) { return is_lower(c); }
    std::int32_t CharToOemA(const char* s, char* d) { return to_oem(s, d); }
    std::int32_t OemToCharA(const char* s, char* d) { return from_oem(s, d); }
    std::int32_t CharToOemBuffA(const char* s, char* d, std::uint32_t n) { return to_oem_buff(s, d, n); }
    std::int32_t OemToCharBuffA(const char* s, char* d, std::uint32_t n) { return from_oem_buff(s, d, n); }
    int CompareStringA(std::uint32_t locale, std::uint32_t flags, const char* a, int na, const char* b, int nb)
    {
        return compare(locale, flags, a, na, b, nb);
    }
    int GetLocaleInfoA(std::uint32_t locale, std::uint32_t type, char* data, int n)
    {
        return locale_info(locale, type, data, n);
    }
    // LANGID is an unsigned 16-bit type, so widening fills with zeros: 0x0427 becomes 0x00000427.
    std::uint32_t GetUserDefaultLangID() { return user_lang(); }
    std::uint32_t GetSystemDefaultLangID() { return system_lang(); }
    std::uint32_t GetANSICharset() { return charset(); }
    // n counts bytes and m counts units. The cast relies on Unit having the size and layout of
    // WCHAR, 16 bits on Windows.
    int MultiByteToWideChar(std::uint32_t page, std::uint32_t flags, const char* s, int n, Unit* d, int m)
    {
        return widen(page, flags, s, n, reinterpret_cast<LPWSTR>(d), m);
    }
    // Here n counts units and m counts bytes. BOOL is a 32-bit int, so the callee can store its
    // flag straight into used.
    int WideCharToMultiByte(std::uint32_t page, std::uint32_t flags, const Unit* s, int n, char* d, int m,
                            const char* default_char, std::int32_t* used)
    {
        return narrow(page, flags, reinterpret_cast<LPCWSTR>(s), n, d, m, default_char, reinterpret_cast<LPBOOL>(used));
    }

    // Members are initialized in this order, so it also decides which missing export is reported
    // first.
    decltype(&::CharUpperA) upper;
    decltype(&::CharLowerA) lower;
    decltype(&::CharUpperBuffA) upper_buff;
    decltype(&::CharLowerBuffA) lower_buff;
    decltype(&::IsCharAlphaA) alpha;
    decltype(&::IsCharUpperA) is_upper;
    decltype(&::IsCharLowerA) is_lower;
    decltype(&::CharToOemA) to_oem;
    decltype(&::OemToCharA) from_oem;
    decltype(&::CharToOemBuffA) to_oem_buff;
    decltype(&::OemToCharBuffA) from_oem_buff;
    decltype(&::CompareStringA) compare;
    decltype(&::GetLocaleInfoA) locale_info;
    decltype(&::GetUserDefaultLangID) user_lang;
    decltype(&::GetSystemDefaultLangID) system_lang;
    decltype(&::GetANSICharset) charset;
    decltype(&::MultiByteToWideChar) widen;
    decltype(&::WideCharToMultiByte) narrow;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: tervik_transcript SEED CALLS FILE\n");
        return 2;
    }
    // The module is not freed: the pointers in api lead into it and must stay valid until the
    // process ends.
    HMODULE dll = LoadLibraryA("tervik.dll");
    if (dll == nullptr) {
        std::fprintf(stderr, "tervik.dll does not load: error %lu\n", GetLastError());
        return 2;
    }
    Dll api(dll);
    // Both parsers give 0 for text without digits, so a mistyped SEED runs as seed 0 instead of
    // being refused.
    const auto transcript = call_transcript::make(api, std::strtoull(argv[1], nullptr, 10), std::atol(argv[2]));
    // Binary mode keeps the bytes exact; text mode would turn each 0x0A into 0x0D 0x0A and the
    // file would no longer equal the transcript.
    std::FILE* file = std::fopen(argv[3], "wb");
    // The order matters: the null test guards fwrite, and fclose comes last because buffered bytes
    // may reach the disk, and fail, only then. With an item size of 1, fwrite returns a byte count
    // that compares directly with the text's size.
    if (file == nullptr || std::fwrite(transcript.text().data(), 1, transcript.text().size(), file) != transcript.text().size() || std::fclose(file) != 0) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 2;
    }
    return 0;
}
