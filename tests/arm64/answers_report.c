// Every export's answers over fixed inputs, one digest a line: the answer
// of each call, what it wrote and the memory around it.  The inputs reach
// every path of the kernels: each byte and each code unit, texts of every
// length to 300 at every alignment of 16, in place and into another
// target, counted and zero-terminated, pairs of texts that differ late and
// early, every locale type.  The ARM64 DLL must print what the x64 one
// prints (run-test.sh compares them).
//   answers_report.exe PATH_OF_DLL
#include "exports.h"

// The 64 spare bytes leave room around the longest text: at offset 15, 300 bytes and the zero end
// at index 315 of 364, so 48 bytes behind them can show a store past the end.
enum { kLongest = 300,
       kRoom = kLongest + 64 };

static Exports dll;
// All random inputs come from this one sequence, so a draw added or a report moved changes the
// inputs of the reports after it. No draw depends on an answer of the DLL, so a wrong answer in
// one report leaves the later inputs as they were.
static uint32_t seed = 12345;

// A text of `n` bytes, none zero, most of them letters, signs and the
// bytes above 0x7F, where the tables differ from ASCII.
static void random_text(unsigned char* text, int n)
{
    for (int i = 0; i < n; ++i) {
        // One draw gives both the choice and the value: r = 8 has remainder 0 and gives 'a' + 2 =
        // 'c', r = 9 gives 1 + 2 = 3. The second form spans 1 to 255, so a zero cannot end the
        // text early.
        const uint32_t r = next_random(&seed);
        text[i] = (unsigned char)(r % 4 == 0 ? 'a' + r / 4 % 26 : 1 + r / 4 % 255);
    }
}

// Takes the whole buffer rather than the text alone, so a stray store before or after the text
// changes the digest as much as a wrong result does.
static void digest_buffer(Digest* d, const unsigned char* buffer, size_t size, uint64_t answer)
{
    digest_word(d, answer);
    digest_bytes(d, buffer, size);
}

// --- case mapping and ANSI/OEM translation -------------------------------

static void report_character_arguments(void)
{
    Digest up = {0}, down = {0};
    // A pointer value below 256 is taken as a single character, not as an address, and the mapped
    // character comes back the same way. The unsigned counter keeps 0x80 to 0xFF from being
    // sign-extended into something that looks like an address.
    for (uintptr_t c = 0; c < 256; ++c) {
        digest_word(&up, (uintptr_t)dll.CharUpperA((LPSTR)c));
        digest_word(&down, (uintptr_t)dll.CharLowerA((LPSTR)c));
    }
    put_digest("CharUpperA characters", &up);
    put_digest("CharLowerA characters", &down);
}

static void report_classes(void)
{
    Digest d = {0};
    for (int c = 0; c < 256; ++c) {
        // The answers enter the digest as numbers, so two different nonzero values for "true"
        // count as a difference.
        digest_word(&d, (uint32_t)dll.IsCharAlphaA((CHAR)c));
        digest_word(&d, (uint32_t)dll.IsCharUpperA((CHAR)c));
        digest_word(&d, (uint32_t)dll.IsCharLowerA((CHAR)c));
    }
    put_digest("IsCharAlphaA IsCharUpperA IsCharLowerA", &d);
}

// Each map of texts of every length at every alignment: the string forms
// up to a zero that ends the text, the counted forms over texts that hold
// zeros; in place, and into another target for the OEM forms.
static void report_byte_maps(void)
{
    Digest string_case = {0}, buffer_case = {0}, string_oem = {0}, buffer_oem = {0};
    static unsigned char text[kRoom], copy[kRoom], target[kRoom];
    for (int n = 0; n <= kLongest; ++n) {
        for (int offset = 0; offset < 16; ++offset) {
            unsigned char* s = copy + offset;
            // The target offset runs against the source offset (3 goes with 12), so the two differ
            // in each round and the kernels meet sources and targets that are not aligned alike.
            unsigned char* t = target + 15 - offset;
            random_text(text, n);
            // At every third offset a zero stands in the middle: for n = 10 it is at index 5,
            // where the string forms must stop and the counted forms must go on to the tenth byte.
            if (n > 2 && offset % 3 == 0) text[n / 2] = 0;
            text[n] = 0;

            // Resets the bytes before the text, at most 15 of them. The bytes behind it keep what
            // earlier rounds left there.
            memcpy(copy, "\x55\x55\x55\x55\x55\x55\x55\x55\x55\x55\x55\x55\x55\x55\x55\x55", 16);
            memcpy(s, text, (size_t)n + 1);
            // The returned pointer is digested as its distance from the argument, since the
            // address itself may change from run to run.
            digest_buffer(&string_case, copy, kRoom, (uintptr_t)dll.CharUpperA((LPSTR)s) - (uintptr_t)s);
            // Works on the upper-cased text that the call before left in place. The fresh copy
            // after it gives the counted pair the original text again.
            digest_buffer(&string_case, copy, kRoom, (uintptr_t)dll.CharLowerA((LPSTR)s) - (uintptr_t)s);
            memcpy(s, text, (size_t)n + 1);
            digest_buffer(&buffer_case, copy, kRoom, dll.CharUpperBuffA((LPSTR)s, (DWORD)n));
            digest_buffer(&buffer_case, copy, kRoom, dll.CharLowerBuffA((LPSTR)s, (DWORD)n));

            // The source is now the text as the counted case calls left it. The second call writes
            // over the first one's target without a reset, so bytes it does not store still show
            // the first result.
            memset(target, 0x5A, kRoom);
            digest_buffer(&string_oem, target, kRoom, (uint32_t)dll.CharToOemA((LPCSTR)s, (LPSTR)t));
            digest_buffer(&string_oem, target, kRoom, (uint32_t)dll.OemToCharA((LPCSTR)s, (LPSTR)t));
            // Translates the source itself, so the counted calls below start from OEM bytes. The
            // last of them translates in place too, and for that reason comes after both calls
            // that still read the source.
            digest_buffer(&string_oem, copy, kRoom, (uint32_t)dll.CharToOemA((LPCSTR)s, (LPSTR)s));
            memset(target, 0x5A, kRoom);
            digest_buffer(&buffer_oem, target, kRoom, (uint32_t)dll.CharToOemBuffA((LPCSTR)s, (LPSTR)t, (DWORD)n));
            digest_buffer(&buffer_oem, target, kRoom, (uint32_t)dll.OemToCharBuffA((LPCSTR)s, (LPSTR)t, (DWORD)n));
            digest_buffer(&buffer_oem, copy, kRoom, (uint32_t)dll.OemToCharBuffA((LPCSTR)s, (LPSTR)s, (DWORD)n));
        }
    }
    put_digest("CharUpperA CharLowerA strings", &string_case);
    put_digest("CharUpperBuffA CharLowerBuffA", &buffer_case);
    put_digest("CharToOemA OemToCharA", &string_oem);
    put_digest("CharToOemBuffA OemToCharBuffA", &buffer_oem);
}

// --- CompareStringA ----------------------------------------------------------

static const DWORD kCompareFlags[] = {0, NORM_IGNORECASE, SORT_STRINGSORT, NORM_IGNORECASE | SORT_STRINGSORT,
                                      0x10 | 0x20000};

// Pairs that are equal up to a place, then differ there (or end): the
// answers of every flag with both lengths given, with one and with none.
static void report_compare(void)
{
    Digest d = {0};
    static unsigned char a[kRoom], b[kRoom];
    static const char* const kWords[] = {"co-op", "coop", "co'op", "Coop", "co-", "-", "", "a", "A",
                                         "ab", "a-b", "\xC0\xE0", "\xE0\xC0", "\xA8", "\xB8", "\xE5"};
    const int words = (int)(sizeof kWords / sizeof kWords[0]);
    // Pairs each word with each, itself included and in both orders: 16 * 16 * 5 = 1280 calls. The
    // hyphens and apostrophes matter because a word sort weighs them differently from a string
    // sort.
    for (int i = 0; i < words; ++i)
        for (int j = 0; j < words; ++j)
            for (int f = 0; f < 5; ++f) digest_word(&d, (uint32_t)dll.CompareStringA(0x427, kCompareFlags[f], kWords[i], -1, kWords[j], -1));
    for (int n = 0; n <= 200; ++n) {
        // The step grows with the length, which keeps it to at most seven places a length: for n =
        // 200 it is 29, giving 0, 29 and so on to 174. When place reaches n, the pair stays equal.
        for (int place = 0; place <= n; place += 1 + n / 7) {
            random_text(a, n);
            memcpy(b, a, (size_t)n);
            // The new byte is never zero, so both texts keep their length. It may by chance equal
            // the old one, and the pair is then equal.
            if (place < n) b[place] = (unsigned char)(next_random(&seed) % 255 + 1);
            a[n] = b[n] = 0;
            for (int f = 0; f < 5; ++f) {
                const DWORD flags = kCompareFlags[f];
                digest_word(&d, (uint32_t)dll.CompareStringA(0x427, flags, (LPCSTR)a, -1, (LPCSTR)b, -1));
                digest_word(&d, (uint32_t)dll.CompareStringA(0x427, flags, (LPCSTR)a, n, (LPCSTR)b, n));
                digest_word(&d, (uint32_t)dll.CompareStringA(0x427, flags, (LPCSTR)a, n, (LPCSTR)b, -1));
                // Here the first text is cut at the differing place, so it is a prefix of the
                // second, and empty when place is 0.
                digest_word(&d, (uint32_t)dll.CompareStringA(0, flags, (LPCSTR)a, place, (LPCSTR)b, n));
            }
        }
    }
    put_digest("CompareStringA", &d);
}

// --- GetLocaleInfoA and the identity -------------------------------------------

static void report_locale_info(void)
{
    Digest d = {0};
    static const LCID kLocales[] = {0x427, 0x0409, 0, 0x400, 0x800, 0x10427};
    static const LCTYPE kModifiers[] = {0, 0x80000000u, 0x20000000u, 0x40000000u};
    unsigned char buffer[128];
    // The types run through both ranges of the locale table, 0x01 to 0x5A and 0x1001 to 0x1014,
    // and through the gap between them, so types without a text are asked for too.
    for (int l = 0; l < 6; ++l)
        for (int m = 0; m < 4; ++m)
            for (LCTYPE type = 0; type < 0x1100; ++type) {
                const LCTYPE t = type | kModifiers[m];
                // A capacity of 0 asks for the size needed and stores nothing, which is why a null
                // buffer will do.
                digest_word(&d, (uint32_t)dll.GetLocaleInfoA(kLocales[l], t, NULL, 0));
                if (l > 1 || type % 16 != 0) continue;
                // Gives 1, 4, 16 and 64, sizes that can be too small for a text. The full 128
                // bytes are tried by the loop at the end.
                for (int capacity = 1; capacity <= 128; capacity *= 4) {
                    memset(buffer, 0x5A, sizeof buffer);
                    digest_buffer(&d, buffer, sizeof buffer,
                                  (uint32_t)dll.GetLocaleInfoA(kLocales[l], t, (LPSTR)buffer, capacity));
                }
            }
    for (LCTYPE type = 0; type < 0x1100; ++type) {
        memset(buffer, 0x5A, sizeof buffer);
        digest_buffer(&d, buffer, sizeof buffer, (uint32_t)dll.GetLocaleInfoA(0x427, type, (LPSTR)buffer, 128));
    }
    put_digest("GetLocaleInfoA", &d);
}

static void report_identity(void)
{
    Digest d = {0};
    digest_word(&d, dll.GetUserDefaultLangID());
    digest_word(&d, dll.GetSystemDefaultLangID());
    digest_word(&d, dll.GetANSICharset());
    put_digest("GetUserDefaultLangID GetSystemDefaultLangID GetANSICharset", &d);
}

// --- MultiByteToWideChar and WideCharToMultiByte ----------------------------------

static const UINT kCodePages[] = {0, 1, 2, 3, 437, 775, 1251, 1257, 65001};
enum { kCodePageCount = sizeof kCodePages / sizeof kCodePages[0] };

static void report_widen(void)
{
    Digest d = {0};
    static unsigned char text[kRoom];
    static WCHAR units[kRoom + 8];
    // Indexes 0 and 7 are code pages 0 and 1257, which get every length. The others take steps of
    // 37, nine lengths from 0 to 296. The indexes are tied to the order of kCodePages.
    for (int p = 0; p < kCodePageCount; ++p)
        for (int n = 0; n <= kLongest; n += p == 0 || p == 7 ? 1 : 37) {
            random_text(text, n);
            text[n] = 0;
            for (int offset = 0; offset < 3; ++offset) {
                WCHAR* out = units + offset;
                // With -1 the zero is converted too, so n is one unit short and n + 1 fits
                // exactly, while the counted call already fits in n. The array's 8 extra units
                // leave room for kRoom at offset 2.
                const int capacities[] = {0, n, n + 1, n / 2, kRoom};
                for (int c = 0; c < 5; ++c) {
                    memset(units, 0x5A, sizeof units);
                    digest_word(&d, (uint32_t)dll.MultiByteToWideChar(kCodePages[p], 0, (LPCSTR)text, -1, out, capacities[c]));
                    // Digested after failed calls as well, so what a call stored before it ran out
                    // of room must agree too.
                    digest_bytes(&d, units, sizeof units);
                    memset(units, 0x5A, sizeof units);
                    digest_word(&d, (uint32_t)dll.MultiByteToWideChar(kCodePages[p], offset == 1 ? MB_ERR_INVALID_CHARS : 0,
                                                                      (LPCSTR)text, n, out, capacities[c]));
                    digest_bytes(&d, units, sizeof units);
                }
            }
        }
    // Covers all 256 bytes, zero included, which a counted call converts like the others; 256
    // units make the 512 bytes digested.
    for (int b = 0; b < 256; ++b) text[b] = (unsigned char)b;
    memset(units, 0, sizeof units);
    digest_word(&d, (uint32_t)dll.MultiByteToWideChar(1257, 0, (LPCSTR)text, 256, units, 256));
    digest_bytes(&d, units, 512);
    put_digest("MultiByteToWideChar", &d);
}

// Units drawn mostly from those with a byte, with ASCII runs, surrogates
// and units without a byte among them.
static WCHAR random_unit(void)
{
    static const WCHAR kSome[] = {0x0104, 0x0105, 0x010C, 0x0160, 0x017D, 0x20AC, 0x2019, 0x00E4, 0x0410, 0xD800, 0xDC00, 0xFFFF};
    // The remainder by 3 picks the kind and the quotient the unit: r = 7 gives kSome[2], 0x010C.
    // No kind can give zero, so the text ends where report_narrow puts its zero.
    const uint32_t r = next_random(&seed);
    if (r % 3 == 0) return (WCHAR)('a' + r / 3 % 26);
    if (r % 3 == 1) return kSome[r / 3 % 12];
    return (WCHAR)(1 + r / 3 % 0xFFFF);
}

static void report_narrow(void)
{
    Digest d = {0};
    static WCHAR units[kRoom];
    static unsigned char out[kRoom + 8];
    const char* defaults[] = {NULL, "*", "\xE0"};
    for (int p = 0; p < kCodePageCount; ++p)
        for (int n = 0; n <= kLongest; n += p == 0 || p == 7 ? 1 : 37) {
            for (int i = 0; i < n; ++i) units[i] = random_unit();
            // Every fourth length becomes pure ASCII. A unit whose low seven bits are zero, such
            // as 0xD800, turns into 'x', as a zero would end the text early.
            if (n % 4 == 0)
                for (int i = 0; i < n; ++i) units[i] = (WCHAR)(units[i] & 0x7F ? units[i] & 0x7F : 'x');
            units[n] = 0;
            for (int offset = 0; offset < 3; ++offset) {
                const int capacities[] = {0, n, n + 1, n / 2, kRoom};
                for (int c = 0; c < 5; ++c) {
                    // 7 is neither TRUE nor FALSE, so a flag the call leaves alone can be told
                    // from one it sets.
                    BOOL used = 7;
                    memset(out, 0x5A, sizeof out);
                    digest_word(&d, (uint32_t)dll.WideCharToMultiByte(kCodePages[p], 0, units, -1, (LPSTR)out + offset,
                                                                      capacities[c], defaults[offset], &used));
                    digest_word(&d, (uint32_t)used);
                    digest_bytes(&d, out, sizeof out);
                    memset(out, 0x5A, sizeof out);
                    // The defaults run in the opposite order here, and offset 0 passes no flag.
                    // `used` is not reset, so at offset 0 the digest takes the value from the call
                    // before.
                    digest_word(&d, (uint32_t)dll.WideCharToMultiByte(kCodePages[p], 0, units, n, (LPSTR)out + offset,
                                                                      capacities[c], defaults[2 - offset], offset ? &used : NULL));
                    digest_word(&d, (uint32_t)used);
                    digest_bytes(&d, out, sizeof out);
                }
            }
        }
    // Every code unit, 256 at a time.
    for (int block = 0; block < 256; ++block) {
        // Block 0 starts with a zero unit, so the count of 256 is needed to get past it. 256
        // blocks of 256 units reach 0xFFFF.
        for (int i = 0; i < 256; ++i) units[i] = (WCHAR)(block * 256 + i);
        BOOL used = 7;
        digest_word(&d, (uint32_t)dll.WideCharToMultiByte(1257, 0, units, 256, (LPSTR)out, 256, NULL, &used));
        digest_word(&d, (uint32_t)used);
        digest_bytes(&d, out, 256);
    }
    put_digest("WideCharToMultiByte", &d);
}

int test_main(const char* path)
{
    // The reports call through `dll`, so it must be filled first. Their order is part of the test,
    // since they share the random sequence.
    dll = exports_of(load_module(path));
    report_character_arguments();
    report_classes();
    report_byte_maps();
    report_compare();
    report_locale_info();
    report_identity();
    report_widen();
    report_narrow();
    // Returns 0 whatever the answers were: a difference shows in the printed digests, not in the
    // result.
    return 0;
}
