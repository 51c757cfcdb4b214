// The plain loops that do the jobs of the exports, compiled into the
// benchmark: the limit that a table-driven export is held against.  Their
// tables are read from tervik.dll before timing, so each loop does exactly
// the job of the export it stands beside.
#ifndef TERVIK_BENCH_REFERENCE_H
#define TERVIK_BENCH_REFERENCE_H

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace bench {

using ByteMap = uint8_t[256];

// Byte exports: one lookup per byte.
void map_in_place(const ByteMap& table, char* buffer, size_t size);
void map_string_in_place(const ByteMap& table, char* string);
void map_copy(const ByteMap& table, const char* source, char* target, size_t size);
void map_string_copy(const ByteMap& table, const char* source, char* target);

// Classification: the truth values of the bytes, summed; one lookup each.
int sum_truths(const int32_t (&truth)[256], const char* bytes, size_t size);

// Collation: the first byte whose weights differ decides.
int weighted_compare(const ByteMap& weight, const char* first, const char* second);

// Locale query: the entry's bytes and terminator into the buffer.
int copy_entry(const char* entry, char* buffer, int capacity);

// Conversions: one lookup per character.
void widen(const uint16_t (&table)[256], const char* source, WCHAR* target, size_t size);
void narrow(const uint8_t* reverse /* 65536 */, const WCHAR* source, char* target, size_t size);
// Up to and including the zero.
void widen_string(const uint16_t (&table)[256], const char* source, WCHAR* target);
void narrow_string(const uint8_t* reverse /* 65536 */, const WCHAR* source, char* target);

}  // namespace bench

#endif
