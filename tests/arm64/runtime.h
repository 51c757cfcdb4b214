// The little of a C runtime that the ARM64 tests need, which no Debian
// package has for ARM64 Windows: an entry point that hands the program its
// argument, output to the standard output, and the checks.  The same
// programs are built for x64 with it, so that the two DLLs answer the same
// calls in programs that differ only in their machine.
#ifndef TERVIK_ARM64_RUNTIME_H
#define TERVIK_ARM64_RUNTIME_H

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <stddef.h>
#include <stdint.h>

// Each program defines this: `argument` is its command line after the
// program's own name (the path of the DLL, for most), and the value it
// returns is the exit status.
int test_main(const char* argument);

void put(const char* text);
void put_hex(uint64_t value);
void put_int(int64_t value);
void put_line(const char* text);

// Prints "FAIL: what" and counts it when `ok` is false.
void check(int ok, const char* what);
// Counts a failure that the caller has printed.
void count_failure(void);
int failures(void);

// The DLL at `path`, or the program ends with status 2 and says why.
HMODULE load_module(const char* path);
// The export `name` of `module`, or the program ends with status 2.
void* export_of(HMODULE module, const char* name);

size_t text_length(const char* text);
int same_text(const char* a, const char* b);
// Below, at or above zero as `a` sorts before, with or after `b`, byte by byte.
int text_order(const char* a, const char* b);

// A fixed sequence of pseudo-random numbers, the same on every machine.
uint32_t next_random(uint32_t* state);

// FNV-1a over bytes, for the answers of many calls in one number.
typedef struct {
    uint64_t value;
    uint64_t calls;
} Digest;
void digest_bytes(Digest* digest, const void* bytes, size_t size);
void digest_word(Digest* digest, uint64_t word);
void put_digest(const char* name, const Digest* digest);

// One page of PAGE_NOACCESS right after `size` readable and writable bytes:
// the buffer's last byte is the last one that may be touched.
typedef struct {
    unsigned char* data;
    void* region;
} Guarded;
Guarded guarded(size_t size);
void release_guarded(Guarded* buffer);

#endif
