#define _POSIX_C_SOURCE 200809L
#include "host_bytes.h"

#include <pthread.h>
#include <stdlib.h>
#include <string.h>

#include "tervik.h"

/* The byte of each UTF-16 code unit: tervik_wide_char_to_multi_byte's
   answer for it, asked once.  That conversion gives each unit its byte
   alone, so a text's bytes are its units' bytes one by one. */
unsigned char host_unit_bytes[0x10000];
static pthread_once_t unit_bytes_once = PTHREAD_ONCE_INIT;

static void ask_unit_bytes(void)
{
    tervik_wchar units[256];
    for (unsigned long first = 0; first < 0x10000; first += 256) {
        for (unsigned i = 0; i < 256; i++) units[i] = (tervik_wchar)(first + i);
        tervik_wide_char_to_multi_byte(TERVIK_CODE_PAGE, units, 256, (char*)host_unit_bytes + first, 256, NULL, NULL);
    }
}

void host_bytes_prepare(void) { pthread_once(&unit_bytes_once, ask_unit_bytes); }

static char* room(HostBytes* host, size_t length)
{
    host->heap = NULL;
    if (length < HOST_BYTES_INLINE) return host->inline_bytes;
    host->heap = malloc(length + 1);
    return host->heap;
}

/* The code point at *at (before end), moving *at past it.  Past a lead
   byte, each byte must lie in the range that keeps the sequence well formed;
   where one does not, or the text ends, the bytes read so far are one
   U+FFFD.  A byte that leads nothing is one U+FFFD by itself. */
static unsigned long next_point(const unsigned char** at, const unsigned char* end)
{
    const unsigned char* s = *at;
    const unsigned char lead = *s++;
    unsigned long point;
    int more;
    *at = s;
    if (lead < 0x80) return lead;
    if (lead >= 0xC2 && lead <= 0xDF) more = 1, point = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF) more = 2, point = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4) more = 3, point = lead & 0x07;
    else return 0xFFFD;
    /* The range of the byte after the lead. */
    unsigned char low = 0x80, high = 0xBF;
    if (lead == 0xE0) low = 0xA0;  /* no overlong form */
    if (lead == 0xED) high = 0x9F; /* no surrogate */
    if (lead == 0xF0) low = 0x90;  /* no overlong form */
    if (lead == 0xF4) high = 0x8F; /* nothing beyond U+10FFFF */
    for (; more > 0; more--, low = 0x80, high = 0xBF) {
        if (s == end || *s < low || *s > high) {
            point = 0xFFFD;
            break;
        }
        point = point << 6 | (*s++ & 0x3F);
    }
    *at = s;
    return point;
}

static unsigned char byte_of_point(unsigned long point) { return host_unit_bytes[point > 0xFFFF ? 0xD800 : point]; }

unsigned char host_byte_of_sequence(const unsigned char** at, const unsigned char* end, int* pair)
{
    const unsigned long point = next_point(at, end);
    *pair |= point > 0xFFFF;
    return byte_of_point(point);
}

int host_bytes_from_utf8(HostBytes* host, const unsigned char* utf8, size_t length)
{
    /* At most one byte for each byte of UTF-8: a sequence of one to three
       bytes is one unit, one of four a pair of units. */
    char* bytes = room(host, length);
    if (!bytes) return -1;
    const unsigned char* at = utf8;
    const unsigned char* end = utf8 + length;
    char* out = bytes;
    while (at < end) {
        if (*at < 0x80) {
            *out++ = (char)*at++;
            continue;
        }
        const unsigned long point = next_point(&at, end);
        *out++ = (char)byte_of_point(point);
        if (point > 0xFFFF) *out++ = (char)host_unit_bytes[0xDC00];
    }
    *out = 0;
    host->bytes = bytes;
    host->length = (size_t)(out - bytes);
    return 0;
}

int host_bytes_copy(HostBytes* host, const void* bytes, size_t length)
{
    char* copy = room(host, length);
    if (!copy) return -1;
    memcpy(copy, bytes, length);
    copy[length] = 0;
    host->bytes = copy;
    host->length = length;
    return 0;
}

void host_bytes_release(HostBytes* host) { free(host->heap); }

char* utf8_from_host_bytes(const char* bytes, size_t length, size_t* utf8_length)
{
    /* Every byte's unit is below U+D800 or a private-use one: three bytes of
       UTF-8 at most, never a pair. */
    char* utf8 = malloc(3 * length + 1);
    if (!utf8) return NULL;
    char* out = utf8;
    tervik_wchar units[256];
    for (size_t done = 0; done < length;) {
        const size_t count = length - done < 256 ? length - done : 256;
        tervik_multi_byte_to_wide_char(TERVIK_CODE_PAGE, bytes + done, count, units, count);
        for (size_t i = 0; i < count; i++) {
            const unsigned unit = units[i];
            if (unit < 0x80) {
                *out++ = (char)unit;
            } else if (unit < 0x800) {
                *out++ = (char)(0xC0 | unit >> 6);
                *out++ = (char)(0x80 | (unit & 0x3F));
            } else {
                *out++ = (char)(0xE0 | unit >> 12);
                *out++ = (char)(0x80 | (unit >> 6 & 0x3F));
                *out++ = (char)(0x80 | (unit & 0x3F));
            }
        }
        done += count;
    }
    *out = 0;
    *utf8_length = (size_t)(out - utf8);
    return utf8;
}
