/*
 * Gives a test program its entry point, console output, failure count and small string, digest and
 * memory helpers without a C library. Control starts in mainCRTStartup, which hands the rest of
 * the command line to test_main and ends the process with the value it returns. Failed checks only
 * add to one shared count, which the program reads back through failures() to choose its status. A
 * DLL, export or guarded buffer that cannot be had ends the process at once with status 2.
 */
#include "runtime.h"

// The compiler may turn loops and copies of structures into calls to these.
void* memset(void* dst, int value, size_t n)
{
    // Volatile keeps the compiler from recognising the loop as a memset and replacing it with a
    // call to this very function, which would recurse without end.
    volatile unsigned char* d = dst;
    while (n--) *d++ = (unsigned char)value;
    return dst;
}

void* memcpy(void* dst, const void* src, size_t n)
{
    // Volatile for the same reason as in memset: the loop must not become a call to memcpy.
    volatile unsigned char* d = dst;
    const unsigned char* s = src;
    while (n--) *d++ = *s++;
    return dst;
}

int memcmp(const void* a, const void* b, size_t n)
{
    const unsigned char *p = a, *q = b;
    for (; n; --n, ++p, ++q)
        if (*p != *q) return *p - *q;
    return 0;
}

static int failure_count;

void put(const char* text)
{
    DWORD written;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, (DWORD)text_length(text), &written, NULL);
}

void put_line(const char* text)
{
    put(text);
    put("\n");
}

void put_hex(uint64_t value)
{
    char text[19] = "0x";
    // Starting at one digit makes zero print as 0x0, and stopping at 16 keeps the shift below 64.
    // For 0x1A3 the count ends at 3.
    int digits = 1;
    while (digits < 16 && (value >> (4 * digits)) != 0) ++digits;
    for (int i = 0; i < digits; ++i) text[2 + i] = "0123456789abcdef"[(value >> (4 * (digits - 1 - i))) & 0xF];
    text[2 + digits] = 0;
    put(text);
}

void put_int(int64_t value)
{
    char text[24];
    char* at = text + sizeof text - 1;
    // Negating after the cast to unsigned also holds for the lowest int64_t, whose magnitude does
    // not fit in int64_t.
    uint64_t magnitude = value < 0 ? 0 - (uint64_t)value : (uint64_t)value;
    *at = 0;
    do *--at = (char)('0' + magnitude % 10);
    while (magnitude /= 10);
    if (value < 0) *--at = '-';
    put(at);
}

void count_failure(void)
{
    ++failure_count;
}

void check(int ok, const char* what)
{
    if (ok) return;
    count_failure();
    put("FAIL: ");
    put_line(what);
}

int failures(void)
{
    return failure_count;
}

HMODULE load_module(const char* path)
{
    HMODULE module = LoadLibraryA(path);
    if (module) return module;
    put("cannot load ");
    put(path);
    put(": error ");
    put_int(GetLastError());
    put("\n");
    ExitProcess(2);
}

void* export_of(HMODULE module, const char* name)
{
    void* address = (void*)GetProcAddress(module, name);
    if (address) return address;
    put("no export ");
    put_line(name);
    ExitProcess(2);
}

size_t text_length(const char* text)
{
    size_t n = 0;
    while (text[n]) ++n;
    return n;
}

int text_order(const char* a, const char* b)
{
    while (*a && *a == *b) ++a, ++b;
    return (unsigned char)*a - (unsigned char)*b;
}

int same_text(const char* a, const char* b)
{
    return text_order(a, b) == 0;
}

uint32_t next_random(uint32_t* state)
{
    *state = *state * 1664525u + 1013904223u;
    // The low bits of a generator modulo 2^32 repeat after short periods, so they are dropped;
    // results have 24 bits.
    return *state >> 8;
}

void digest_bytes(Digest* digest, const void* bytes, size_t size)
{
    const unsigned char* p = bytes;
    // A value of zero means nothing hashed yet, so a zero-initialised Digest needs no other setup.
    if (digest->value == 0) digest->value = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < size; ++i) digest->value = (digest->value ^ p[i]) * 0x100000001b3ull;
}

void digest_word(Digest* digest, uint64_t word)
{
    digest_bytes(digest, &word, sizeof word);
    ++digest->calls;
}

void put_digest(const char* name, const Digest* digest)
{
    put(name);
    put(" ");
    put_hex(digest->value);
    put(" over ");
    put_int((int64_t)digest->calls);
    put_line(" calls");
}

Guarded guarded(size_t size)
{
    const size_t page = 4096;
    const size_t pages = (size + page - 1) / page;
    Guarded buffer;
    buffer.region = VirtualAlloc(NULL, (pages + 1) * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!buffer.region) {
        put_line("VirtualAlloc failed");
        ExitProcess(2);
    }
    DWORD old;
    VirtualProtect((unsigned char*)buffer.region + pages * page, page, PAGE_NOACCESS, &old);
    // Puts the end of the data, not its start, at a page boundary. For size 5000, pages is 2 and
    // data begins at 8192 - 5000 = 3192, so its address is in general not aligned.
    buffer.data = (unsigned char*)buffer.region + pages * page - size;
    return buffer;
}

void release_guarded(Guarded* buffer)
{
    // MEM_RELEASE needs the base that VirtualAlloc returned and a size of 0, hence region and not
    // data.
    VirtualFree(buffer->region, 0, MEM_RELEASE);
    buffer->region = NULL;
}

// The command line after the program's name, which may be quoted.
static const char* argument_of(const char* line)
{
    if (*line == '"') {
        ++line;
        while (*line && *line != '"') ++line;
        if (*line) ++line;
    } else {
        while (*line && *line != ' ' && *line != '\t') ++line;
    }
    while (*line == ' ' || *line == '\t') ++line;
    return line;
}

void mainCRTStartup(void)
{
    ExitProcess((UINT)test_main(argument_of(GetCommandLineA())));
}
