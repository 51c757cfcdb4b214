// Every export under hostile arguments, as the tests of the x86 and x64
// DLLs give them: counts and capacities of 0, -1, -2, INT_MIN and INT_MAX,
// null and no-access pointers where nothing may be read, character
// arguments with junk in their high bits, every flag and type bit, locales
// across the 32-bit range, and texts, units and targets that end right at a
// no-access page, at every alignment.  A call that reads or writes a byte
// it was not given faults, and the program ends naming its group.  Each
// group prints the digest of its answers and of the bytes it was given to
// write; the x64 DLL, whose own tests check each of these answers, must
// print the same (run-test.sh compares them).
//   hostile_args.exe PATH_OF_DLL
#include <limits.h>

#include "exports.h"

// Filled once by test_main before the first group; the groups call the exports through it, so none
// may run earlier.
static Exports dll;
static const char* group = "";
static Digest digest;

// Ends the program with status 3 on an access violation or a stack overflow and passes other
// exceptions on. ExitProcess does not return, so the faulting instruction is not retried and the
// digest of the current group is not printed.
static LONG CALLBACK report_fault(EXCEPTION_POINTERS* info)
{
    const DWORD code = info->ExceptionRecord->ExceptionCode;
    if (code != EXCEPTION_ACCESS_VIOLATION && code != EXCEPTION_STACK_OVERFLOW) return EXCEPTION_CONTINUE_SEARCH;
    put("fault ");
    put_hex(code);
    put(" in ");
    put_line(group);
    ExitProcess(3);
}

// Starts a group with a fresh digest, so that a differing answer changes the line of its own group
// alone. Only the pointer to the name is kept, for end and report_fault, so the name must outlive
// the group.
static void begin(const char* name)
{
    group = name;
    digest.value = 0;
    digest.calls = 0;
}

static void end(void)
{
    put_digest(group, &digest);
}

// An address whose first byte is a no-access page.
static unsigned char* untouchable(void)
{
    // Made at the first call and kept until the program ends. With a size of 0 there is no
    // readable byte before the boundary to hand out, so even a one-byte access at the address
    // faults.
    static Guarded page;
    if (!page.region) page = guarded(0);
    return page.data;
}

// The same values as 0, -1, -2 and INT_MIN, written as the unsigned lengths that the buffer
// functions take.
static const DWORD kLengths[] = {0, 0xFFFFFFFF, 0xFFFFFFFE, 0x80000000};
static const int kCounts[] = {-1, -2, INT_MIN, INT_MAX};
static const int kNonPositive[] = {0, -1, -2, INT_MIN};
// Source counts that convert nothing, and capacities below zero.
static const int kEmptySources[] = {0, -2, INT_MIN};
static const int kNegative[] = {-1, -2, INT_MIN};

// A text of `n` bytes and its zero, the zero the last readable byte.
static Guarded guarded_text(int n, uint32_t* seed)
{
    // The bytes before the last are 1 to 255, never 0 (a remainder of 254 gives 255), so the text
    // is exactly `n` long. The seed moves on with each call: texts differ within a group but
    // repeat from run to run, which the comparison of digests needs.
    Guarded text = guarded((size_t)n + 1);
    for (int i = 0; i < n; ++i) text.data[i] = (unsigned char)(next_random(seed) % 255 + 1);
    text.data[n] = 0;
    return text;
}

static void byte_maps(void)
{
    begin("byte maps: lengths of zero or less, at null and no-access addresses");
    for (int l = 0; l < 4; ++l) {
        for (int p = 0; p < 2; ++p) {
            LPSTR at = p ? (LPSTR)untouchable() : NULL;
            digest_word(&digest, dll.CharUpperBuffA(at, kLengths[l]));
            digest_word(&digest, dll.CharLowerBuffA(at, kLengths[l]));
            digest_word(&digest, (uint32_t)dll.CharToOemBuffA(at, at, kLengths[l]));
            digest_word(&digest, (uint32_t)dll.OemToCharBuffA(at, at, kLengths[l]));
        }
    }
    end();

    begin("byte maps: texts and targets that end at a no-access page");
    uint32_t seed = 7;
    // Each text ends at the same boundary, so one more byte moves its start down by one: n = 15
    // starts 16 bytes before the page, n = 16 starts 17 before it. The lengths up to 200 thus pass
    // through every alignment of a vector.
    for (int n = 0; n <= 200; ++n) {
        // `buffer` has no room for a zero: the counted functions have only their count to stop
        // them.
        Guarded text = guarded_text(n, &seed), target = guarded((size_t)n + 1), buffer = guarded((size_t)n);
        // Only the distance from the argument goes into the digest, since the address itself may
        // differ between runs and machines.
        digest_word(&digest, (uintptr_t)dll.CharUpperA((LPSTR)text.data) - (uintptr_t)text.data);
        digest_word(&digest, (uintptr_t)dll.CharLowerA((LPSTR)text.data) - (uintptr_t)text.data);
        digest_word(&digest, (uint32_t)dll.CharToOemA((LPCSTR)text.data, (LPSTR)target.data));
        digest_word(&digest, (uint32_t)dll.OemToCharA((LPCSTR)text.data, (LPSTR)target.data));
        digest_bytes(&digest, target.data, (size_t)n + 1);
        memcpy(buffer.data, text.data, (size_t)n);
        digest_word(&digest, dll.CharUpperBuffA((LPSTR)buffer.data, (DWORD)n));
        // Source and target are the same buffer, so this also covers conversion in place.
        digest_word(&digest, (uint32_t)dll.CharToOemBuffA((LPCSTR)buffer.data, (LPSTR)buffer.data, (DWORD)n));
        digest_bytes(&digest, buffer.data, (size_t)n);
        release_guarded(&text);
        release_guarded(&target);
        release_guarded(&buffer);
    }
    end();
}

// What a caller may leave above the low 8 bits of a character argument: the
// rest of the 64-bit register.
static const uint64_t kJunk[] = {0x100, 0xFFFFFF00u, 0x12345600u, 0x80000000u,
                                 0xFFFFFFFFFFFFFF00u, 0x1234567800000000u, 0x8000000000000000u, 0x0000000100000000u};

static void character_arguments(void)
{
    // Called through a 64-bit parameter so that the junk reaches the register. With the declared
    // character type the compiler would narrow the argument first. The low byte of each junk value
    // is 0, so the character survives the OR: 0x41 with 0x100 gives 0x141.
    typedef BOOL (*Class)(uint64_t);
    const Class classes[] = {(Class)dll.IsCharAlphaA, (Class)dll.IsCharUpperA, (Class)dll.IsCharLowerA};
    begin("letter classes: junk above the character's byte");
    for (int k = 0; k < 3; ++k)
        for (uint64_t c = 0; c < 256; ++c)
            for (int j = 0; j < 8; ++j) digest_word(&digest, (uint32_t)classes[k](c | kJunk[j]));
    end();

    begin("CharUpperA CharLowerA: characters, and strings at multiples of 4 GiB");
    // Values below 256 stand for a character and not for an address, so the result is digested
    // whole.
    for (uintptr_t c = 0; c < 256; ++c) {
        digest_word(&digest, (uintptr_t)dll.CharUpperA((LPSTR)c));
        digest_word(&digest, (uintptr_t)dll.CharLowerA((LPSTR)c));
    }
    // A page whose addresses have low 32 bits below 0x100, like characters:
    // any bit above 31 makes the argument an address.
    for (uint64_t high = 1; high < 64; ++high) {
        // Asks for an exact multiple of 4 GiB and tries the next one if that is taken; one page is
        // enough. With high = 1 and offset 0x41 the string lies at 0x100000041, whose low half
        // looks like the character 0x41. The digest does not depend on which multiple was free.
        char* page = VirtualAlloc((void*)(high << 32), 4096, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        if (!page) continue;
        for (int offset = 0; offset < 256; offset += 0x41) {
            char* s = page + offset;
            memcpy(s, "Ab\xE0\xA8z", 6);
            digest_word(&digest, (uintptr_t)dll.CharUpperA(s) - (uintptr_t)s);
            digest_bytes(&digest, s, 6);
            digest_word(&digest, (uintptr_t)dll.CharLowerA(s) - (uintptr_t)s);
            digest_bytes(&digest, s, 6);
        }
        VirtualFree(page, 0, MEM_RELEASE);
        break;
    }
    end();
}

static void compare(void)
{
    static const char* const kTexts[] = {"", "a", "abc", "abcd", "co-op", "coo"};
    static const DWORD kFlags[] = {0, NORM_IGNORECASE, SORT_STRINGSORT, NORM_IGNORECASE | SORT_STRINGSORT};
    begin("CompareStringA: texts at a no-access page, counts past their ends");
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            Guarded a = guarded(text_length(kTexts[i]) + 1), b = guarded(text_length(kTexts[j]) + 1);
            memcpy(a.data, kTexts[i], text_length(kTexts[i]) + 1);
            memcpy(b.data, kTexts[j], text_length(kTexts[j]) + 1);
            for (int c = 0; c < 4; ++c)
                for (int f = 0; f < 4; ++f) {
                    // A count of INT_MAX reaches far past the text, so the comparison has to end
                    // at the zero; going on would run into the no-access page. The second call
                    // gives both sides the count, the first only the left one.
                    digest_word(&digest, (uint32_t)dll.CompareStringA(0x427, kFlags[f], (LPCSTR)a.data, kCounts[c], (LPCSTR)b.data, -1));
                    digest_word(&digest, (uint32_t)dll.CompareStringA(0x427, kFlags[f], (LPCSTR)a.data, kCounts[c], (LPCSTR)b.data, kCounts[c]));
                }
            release_guarded(&a);
            release_guarded(&b);
        }
    uint32_t seed = 11;
    for (int n = 0; n <= 100; ++n) {
        Guarded a = guarded_text(n, &seed), b = guarded((size_t)n + 1);
        memcpy(b.data, a.data, (size_t)n + 1);
        // The texts agree up to their last byte, so the comparison has to reach the end to find a
        // difference. An empty text has no byte to change.
        if (n) b.data[n - 1] = 'a';
        digest_word(&digest, (uint32_t)dll.CompareStringA(0x427, 0, (LPCSTR)a.data, -1, (LPCSTR)b.data, -1));
        digest_word(&digest, (uint32_t)dll.CompareStringA(0x427, NORM_IGNORECASE, (LPCSTR)a.data, INT_MAX, (LPCSTR)b.data, -1));
        release_guarded(&a);
        release_guarded(&b);
    }
    end();

    begin("CompareStringA: count 0 at null and no-access, every flag bit, locales across the range");
    for (int p = 0; p < 2; ++p) {
        LPCSTR at = p ? (LPCSTR)untouchable() : NULL;
        digest_word(&digest, (uint32_t)dll.CompareStringA(0x427, 0, at, 0, at, 0));
        digest_word(&digest, (uint32_t)dll.CompareStringA(0x427, 0, at, 0, "x", -1));
        digest_word(&digest, (uint32_t)dll.CompareStringA(0x427, 0, "x", 1, at, 0));
    }
    static const char* const kPairs[][2] = {{"a", "A"}, {"a-c", "ab"}, {"co-op", "coop"}, {"Ab", "aC"}};
    for (int i = 0; i < 4; ++i) {
        for (int bit = 0; bit < 32; ++bit)
            digest_word(&digest, (uint32_t)dll.CompareStringA(0x427, 1u << bit, kPairs[i][0], -1, kPairs[i][1], -1));
        // The counter has 64 bits because a 32-bit one would wrap and never end the loop. The step
        // repeats one byte four times and reaches 0xFFFFFFFF exactly after 255 steps, so 256
        // locales are tried.
        for (uint64_t locale = 0; locale <= 0xFFFFFFFFull; locale += 0x01010101ull)
            digest_word(&digest, (uint32_t)dll.CompareStringA((LCID)locale, 0, kPairs[i][0], -1, kPairs[i][1], -1));
    }
    end();
}

static void locale_info(void)
{
    begin("GetLocaleInfoA: capacities of zero or less, every type into a buffer of its size, every type bit");
    for (int c = 0; c < 4; ++c) {
        digest_word(&digest, (uint32_t)dll.GetLocaleInfoA(0x427, 0x02, NULL, kNonPositive[c]));
        digest_word(&digest, (uint32_t)dll.GetLocaleInfoA(0x427, 0x02, (LPSTR)untouchable(), kNonPositive[c]));
    }
    for (LCTYPE type = 0; type < 0x1100; ++type) {
        // The size that this call returns sets the length of the buffer below. A type that gives 0
        // is asked again with a capacity of 64 at a no-access address, where a write would fault.
        const int size = dll.GetLocaleInfoA(0x427, type, NULL, 0);
        digest_word(&digest, (uint32_t)size);
        if (size == 0) {
            digest_word(&digest, (uint32_t)dll.GetLocaleInfoA(0x427, type, (LPSTR)untouchable(), 64));
            continue;
        }
        Guarded out = guarded((size_t)size);
        // The capacity claims far more than the buffer holds, so a write beyond the announced size
        // faults.
        digest_word(&digest, (uint32_t)dll.GetLocaleInfoA(0x427, type, (LPSTR)out.data, INT_MAX));
        digest_bytes(&digest, out.data, (size_t)size);
        release_guarded(&out);
    }
    static const LCTYPE kBases[] = {0, 0x02, 0x1004};
    for (int bit = 0; bit < 32; ++bit)
        for (int b = 0; b < 3; ++b) digest_word(&digest, (uint32_t)dll.GetLocaleInfoA(0x427, kBases[b] | 1u << bit, NULL, 0));
    // An odd step, so that the low bits of the locale change along with the high ones; the 64-bit
    // counter again keeps the loop from wrapping.
    for (uint64_t step = 0; step <= 0xFFFFFFFFull; step += 0x00FEDCBBull)
        digest_word(&digest, (uint32_t)dll.GetLocaleInfoA((LCID)step, 0x02, NULL, 0));
    for (LCID low = 0; low < 0x400; ++low) digest_word(&digest, (uint32_t)dll.GetLocaleInfoA(0xABCDE000u | low, 0x1004, NULL, 0));
    end();
}

// Code pages given with no-access or null texts: an export that began to convert under one of them
// would fault.
static const UINT kRefused[] = {1, 2, 3, 775, 1251, 65001, 0xFFFFFFFF};

static void widen(void)
{
    WCHAR* nowhere = (WCHAR*)untouchable();
    begin("MultiByteToWideChar: counts, capacities and code pages that touch nothing");
    for (int c = 0; c < 3; ++c) {
        digest_word(&digest, (uint32_t)dll.MultiByteToWideChar(0, 0, (LPCSTR)untouchable(), kEmptySources[c], nowhere, 8));
        // Here the text is readable, and only the target is out of bounds: a negative capacity
        // must not lead to a write.
        digest_word(&digest, (uint32_t)dll.MultiByteToWideChar(0, 0, "A\xC0", -1, nowhere, kNegative[c]));
    }
    for (int p = 0; p < 7; ++p) {
        digest_word(&digest, (uint32_t)dll.MultiByteToWideChar(kRefused[p], 0, (LPCSTR)untouchable(), -1, nowhere, 8));
        digest_word(&digest, (uint32_t)dll.MultiByteToWideChar(kRefused[p], 0, NULL, 5, NULL, 0));
    }
    for (int bit = 0; bit < 32; ++bit) {
        // Cleared for each flag, so that units which the call leaves alone have the same value in
        // every digest.
        WCHAR out[4] = {0};
        digest_word(&digest, (uint32_t)dll.MultiByteToWideChar(1257, 1u << bit, "A\xC0\x80", -1, out, 4));
        digest_bytes(&digest, out, sizeof out);
    }
    end();

    begin("MultiByteToWideChar: texts and targets of exactly their size that end at a no-access page");
    uint32_t seed = 13;
    for (int n = 0; n <= 300; ++n) {
        for (int unaligned = 0; unaligned < 2; ++unaligned) {
            // The extra byte makes the target start at an odd address: for n = 1 it has 5 bytes,
            // and its units start 5 and 3 bytes before the page.
            Guarded text = guarded_text(n, &seed), target = guarded(2 * ((size_t)n + 1) + (size_t)unaligned);
            WCHAR* out = (WCHAR*)target.data;
            digest_word(&digest, (uint32_t)dll.MultiByteToWideChar(0, 0, (LPCSTR)text.data, -1, NULL, 0));
            digest_word(&digest, (uint32_t)dll.MultiByteToWideChar(0, 0, (LPCSTR)text.data, -1, out, INT_MAX));
            digest_bytes(&digest, out, 2 * ((size_t)n + 1));
            // Counted, without the zero: n bytes into n units, and for n = 0 neither side has
            // anything to convert.
            digest_word(&digest, (uint32_t)dll.MultiByteToWideChar(1257, 0, (LPCSTR)text.data, n, out, n));
            digest_bytes(&digest, out, 2 * (size_t)n);
            release_guarded(&text);
            release_guarded(&target);
        }
    }
    end();
}

static void narrow(void)
{
    WCHAR* nowhere = (WCHAR*)untouchable();
    begin("WideCharToMultiByte: counts, capacities and code pages that touch nothing");
    static const WCHAR kUnits[] = {0x0041, 0x0410, 0x0000};
    for (int c = 0; c < 3; ++c) {
        // 7 is neither TRUE nor FALSE, so the digest shows whether the call wrote the flag or left
        // it alone.
        BOOL used = 7;
        digest_word(&digest, (uint32_t)dll.WideCharToMultiByte(0, 0, nowhere, kEmptySources[c], (LPSTR)untouchable(), 8,
                                                               (LPCSTR)untouchable(), &used));
        digest_word(&digest, (uint32_t)used);
        used = 7;
        digest_word(&digest, (uint32_t)dll.WideCharToMultiByte(0, 0, kUnits, -1, (LPSTR)untouchable(), kNegative[c],
                                                               (LPCSTR)untouchable(), &used));
        digest_word(&digest, (uint32_t)used);
    }
    for (int p = 0; p < 7; ++p) {
        BOOL used = 7;
        digest_word(&digest, (uint32_t)dll.WideCharToMultiByte(kRefused[p], 0, nowhere, -1, (LPSTR)untouchable(), 8, (LPCSTR)untouchable(), &used));
        digest_word(&digest, (uint32_t)used);
    }
    for (int bit = 0; bit < 32; ++bit) {
        static const WCHAR units[] = {0x0041, 0x0104, 0xD800, 0x0000};
        char out[4];
        BOOL used = 7;
        digest_word(&digest, (uint32_t)dll.WideCharToMultiByte(1257, 1u << bit, units, -1, out, 4, NULL, &used));
        digest_bytes(&digest, out, sizeof out);
        digest_word(&digest, (uint32_t)used);
    }
    end();

    // Units that end at a no-access page, at an odd address or not, the
    // long ones so that the unit which spans two pages lies at every place
    // of the first steps; into targets of exactly their size, the default
    // byte the last readable one.
    begin("WideCharToMultiByte: units and targets of exactly their size that end at a no-access page");
    // One byte for all rounds, so it is released only after the loop. Reading a second byte after
    // it would fault.
    Guarded default_byte = guarded(1);
    default_byte.data[0] = '*';
    // After 300 the length jumps to 2112, whose 2113 units take 4226 bytes, more than a page of
    // 4096. At an odd address unit 65 then lies across the two pages; at n = 2250 it is unit 203.
    for (int n = 0; n <= 2250; n = n == 300 ? 2112 : n + 1) {
        for (int unaligned = 0; unaligned < 2; ++unaligned) {
            Guarded source = guarded(2 * ((size_t)n + 1) + (size_t)unaligned), target = guarded((size_t)n + 1);
            WCHAR* units = (WCHAR*)source.data;
            // Every fifth unit is outside ASCII, in turn 0x0105 (i = 0, 10) and 0x0410 (i = 5,
            // 15); the rest are small letters.
            for (int i = 0; i < n; ++i) units[i] = (WCHAR)(i % 5 == 0 ? (i % 2 ? 0x0410 : 0x0105) : 'a' + i % 26);
            units[n] = 0;
            BOOL used = 7;
            // Asks for the size only, so the default byte may lie at a no-access address.
            digest_word(&digest, (uint32_t)dll.WideCharToMultiByte(0, 0, units, -1, NULL, 0, (LPCSTR)untouchable(), &used));
            digest_word(&digest, (uint32_t)dll.WideCharToMultiByte(0, 0, units, -1, (LPSTR)target.data, INT_MAX, (LPCSTR)default_byte.data, &used));
            digest_word(&digest, (uint32_t)used);
            digest_bytes(&digest, target.data, (size_t)n + 1);
            digest_word(&digest, (uint32_t)dll.WideCharToMultiByte(1257, 0, units, n, (LPSTR)target.data, n, NULL, NULL));
            digest_bytes(&digest, target.data, (size_t)n);
            release_guarded(&source);
            release_guarded(&target);
        }
    }
    release_guarded(&default_byte);
    end();
}

int test_main(const char* path)
{
    dll = exports_of(load_module(path));
    // The 1 puts the handler ahead of others already registered. It must be in place before the
    // first group for a fault there to be reported by name.
    AddVectoredExceptionHandler(1, report_fault);
    byte_maps();
    character_arguments();
    compare();
    locale_info();
    widen();
    narrow();
    return 0;
}
