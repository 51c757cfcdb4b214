/* The orders of the collations: CompareStringA's order of zero-terminated
   strings under each flag set, of TEXT converted to code page 1257 or (the
   _RAW forms) taken as the host's bytes. */
#ifndef TERVIK_SQLITE_ORDER_H
#define TERVIK_SQLITE_ORDER_H

#include <stddef.h>

#include "host_bytes.h"

typedef struct {
    const char* name;
    unsigned long flags;
    int raw; /* TEXT is the host's bytes as they are */
} Order;

extern const Order orders[];
extern const size_t order_count;

/* Asks the module, once in the process, what it needs to answer quickly. */
void order_prepare(void);

/* The host's bytes of a TEXT under `order`: converted, or as they are. */
int order_host_bytes(const Order* order, HostBytes* host, const void* text, size_t length);

/* CompareStringA's answer for the host's bytes of two TEXT values, both
   counts -1: -1, 0 or 1.  A text ends at its first zero byte. */
int order_compare(const Order* order, const unsigned char* a, size_t a_length, const unsigned char* b, size_t b_length);

#endif
