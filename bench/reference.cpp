/*
 * Does the exports' jobs with plain loops, one table lookup per character, to give the benchmark a
 * yardstick. The callers supply the tables and large enough targets; nothing here checks either or
 * keeps state.
 */
#include "reference.h"

namespace bench {

void map_in_place(const ByteMap& table, char* buffer, size_t size)
{
    // Plain char may be signed, and byte 0xE0 would then index the table at -32.
    auto* p = reinterpret_cast<unsigned char*>(buffer);
    for (size_t i = 0; i < size; ++i) p[i] = table[p[i]];
}

// The zero is looked for in the source bytes, before mapping, so a character that maps to 0
// doesn't end the loop.
void map_string_in_place(const ByteMap& table, char* string)
{
    for (auto* p = reinterpret_cast<unsigned char*>(string); *p; ++p) *p = table[*p];
}

void map_copy(const ByteMap& table, const char* source, char* target, size_t size)
{
    auto* from = reinterpret_cast<const unsigned char*>(source);
    auto* to = reinterpret_cast<unsigned char*>(target);
    for (size_t i = 0; i < size; ++i) to[i] = table[from[i]];
}

// Stops before the terminator and doesn't write one, so the target must already hold a zero there.
void map_string_copy(const ByteMap& table, const char* source, char* target)
{
    auto* from = reinterpret_cast<const unsigned char*>(source);
    auto* to = reinterpret_cast<unsigned char*>(target);
    for (; *from; ++from, ++to) *to = table[*from];
}

int sum_truths(const int32_t (&truth)[256], const char* bytes, size_t size)
{
    int sum = 0;
    for (size_t i = 0; i < size; ++i) sum += truth[static_cast<unsigned char>(bytes[i])];
    return sum;
}

int weighted_compare(const ByteMap& weight, const char* first, const char* second)
{
    auto* a = reinterpret_cast<const unsigned char*>(first);
    auto* b = reinterpret_cast<const unsigned char*>(second);
    // Only the zero byte weighs 0, so equal weights at a zero end both strings.
    while (weight[*a] == weight[*b] && *a) ++a, ++b;
    int difference = weight[*a] - weight[*b];
    return difference < 0 ? CSTR_LESS_THAN : difference > 0 ? CSTR_GREATER_THAN
                                                            : CSTR_EQUAL;
}

int copy_entry(const char* entry, char* buffer, int capacity)
{
    int size = lstrlenA(entry) + 1;
    // Without room nothing is written and the size needed is returned, terminator included.
    if (capacity <= 0) return size;
    // A short buffer gets a cut text without terminator: "abc" into 2 bytes writes "ab" and
    // returns 2.
    int count = size < capacity ? size : capacity;
    for (int i = 0; i < count; ++i) buffer[i] = entry[i];
    return count;
}

void widen(const uint16_t (&table)[256], const char* source, WCHAR* target, size_t size)
{
    auto* from = reinterpret_cast<const unsigned char*>(source);
    for (size_t i = 0; i < size; ++i) target[i] = table[from[i]];
}

// `reverse` is indexed by a whole 16-bit unit, so it needs 65536 entries.
void narrow(const uint8_t* reverse, const WCHAR* source, char* target, size_t size)
{
    for (size_t i = 0; i < size; ++i) target[i] = static_cast<char>(reverse[source[i]]);
}

void widen_string(const uint16_t (&table)[256], const char* source, WCHAR* target)
{
    auto* from = reinterpret_cast<const unsigned char*>(source);
    for (size_t i = 0;; ++i) {
        target[i] = table[from[i]];
        // Tested after the store, so the terminator is converted as well.
        if (from[i] == 0) return;
    }
}

void narrow_string(const uint8_t* reverse, const WCHAR* source, char* target)
{
    for (size_t i = 0;; ++i) {
        target[i] = static_cast<char>(reverse[source[i]]);
        // The source decides the end: a character whose byte is 0 doesn't stop the loop.
        if (source[i] == 0) return;
    }
}

}  // namespace bench
