/* Most comparisons of a sort are decided by the first character at which
   two texts weigh differently, and need neither text converted nor copied.
   A fact of CompareStringA's steps, with counts -1, makes that so: a step
   that starts on two bytes of the same weight that are neither apostrophes
   nor hyphen-minus signs, nor zero, finds no difference, remembers none and
   moves both texts on by one byte.  After any run of such steps the
   comparison stands where it started, and the texts compare as their rests
   do; at the first pair of bytes that weigh differently, neither a sign,
   the first step's main difference decides.  (The end of a text counts as
   its zero byte, which weighs least.)  The weights' order is asked of the
   module once, by comparing every pair of one-byte texts.  At a sign, or a
   character beyond U+FFFF (two bytes), the rests are converted and the
   module asked. */
#define _POSIX_C_SOURCE 200809L
#include "order.h"

#include <pthread.h>
#include <string.h>

#include "tervik.h"

const Order orders[] = {
    {"TERVIK", 0, 0},
    {"TERVIK_NOCASE", TERVIK_IGNORECASE, 0},
    {"TERVIK_STRINGSORT", TERVIK_STRINGSORT, 0},
    {"TERVIK_STRINGSORT_NOCASE", TERVIK_STRINGSORT | TERVIK_IGNORECASE, 0},
    {"TERVIK_RAW", 0, 1},
    {"TERVIK_NOCASE_RAW", TERVIK_IGNORECASE, 1},
    {"TERVIK_STRINGSORT_RAW", TERVIK_STRINGSORT, 1},
    {"TERVIK_STRINGSORT_NOCASE_RAW", TERVIK_STRINGSORT | TERVIK_IGNORECASE, 1},
};
const size_t order_count = sizeof orders / sizeof orders[0];

/* ranks[fold][b]: how many one-byte texts sort before the text of byte b
   (the empty text for 0) in string sort, with case (fold 0) or without (1).
   Two bytes weigh alike exactly when their ranks are the same; word sort
   weighs every byte but the two signs as string sort does. */
static unsigned short ranks[2][256];
static pthread_once_t ranks_once = PTHREAD_ONCE_INIT;

static void ask_ranks(void)
{
    for (int fold = 0; fold < 2; fold++) {
        const unsigned long flags = fold ? TERVIK_IGNORECASE : 0;
        for (unsigned b = 0; b < 256; b++) {
            const char text[2] = {(char)b, 0};
            unsigned short before = 0;
            for (unsigned c = 0; c < 256; c++) {
                const char other[2] = {(char)c, 0};
                before += tervik_compare_string(flags | TERVIK_STRINGSORT, other, TERVIK_TERMINATED, text, TERVIK_TERMINATED) == TERVIK_LESS_THAN;
            }
            ranks[fold][b] = before;
        }
    }
}

void order_prepare(void)
{
    host_bytes_prepare();
    pthread_once(&ranks_once, ask_ranks);
}

int order_host_bytes(const Order* order, HostBytes* host, const void* text, size_t length)
{
    if (order->raw) return host_bytes_copy(host, text, length);
    return host_bytes_from_utf8(host, text, length);
}

static int is_sign(unsigned char byte) { return byte == 0x27 || byte == 0x2D; }

static int ask_module(const Order* order, const unsigned char* a, size_t a_length, const unsigned char* b, size_t b_length)
{
    HostBytes x, y;
    /* A collation cannot fail: without memory for a long text's copy the
       two compare equal, and SQLite meets the shortage again at once. */
    if (order_host_bytes(order, &x, a, a_length) < 0) return 0;
    if (order_host_bytes(order, &y, b, b_length) < 0) {
        host_bytes_release(&x);
        return 0;
    }
    const int result = tervik_compare_string(order->flags, x.bytes, TERVIK_TERMINATED, y.bytes, TERVIK_TERMINATED);
    host_bytes_release(&x);
    host_bytes_release(&y);
    return result - TERVIK_EQUAL;
}

/* The host's byte of the character at *at, moving *at past it; 0 at the
   end.  Sets *pair for a character of two bytes. */
static unsigned char next_byte(const Order* order, const unsigned char** at, const unsigned char* end, int* pair)
{
    if (*at == end) return 0;
    if (order->raw || **at < 0x80) return *(*at)++;
    return host_byte_next(at, end, pair);
}

int order_compare(const Order* order, const unsigned char* a, size_t a_length, const unsigned char* b, size_t b_length)
{
    const unsigned char *a_end = a + a_length, *b_end = b + b_length;
    const unsigned short* rank = ranks[(order->flags & TERVIK_IGNORECASE) != 0];
    const int word_sort = !(order->flags & TERVIK_STRINGSORT);
    for (;;) {
        const unsigned char *a_start = a, *b_start = b;
        int pair = 0;
        const unsigned char x = next_byte(order, &a, a_end, &pair), y = next_byte(order, &b, b_end, &pair);
        if (pair || (word_sort && (is_sign(x) || is_sign(y))))
            return ask_module(order, a_start, (size_t)(a_end - a_start), b_start, (size_t)(b_end - b_start));
        if (rank[x] != rank[y]) return rank[x] < rank[y] ? -1 : 1;
        if (x == 0) return 0; /* both end: only the zero byte weighs 0 */
    }
}
