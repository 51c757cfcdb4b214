/*
 * native_sort.c - libtervik from a C program on Linux: sorts its arguments,
 * UTF-8 text as a terminal gives it, as the host does (word sort; -i ignores
 * case, -s sorts as strings, -u prints one of each run of equal texts), by
 * their sort keys, and prints them one to a line.  The UTF-8 functions take
 * each text into the host's bytes (code page 1257) first, so with -i
 * "Ąžuolas" and "ąžuolas" tie, and -i -u prints one of them.  Exits 1 if two
 * neighbours compare otherwise by tervik_utf8_compare, which never happens:
 * the keys order texts as the comparison does.
 *
 *   cc native_sort.c $(pkg-config --cflags --libs tervik) -o native_sort
 *   ./native_sort co-op coop Coop co-Op
 *   ./native_sort -i -u ąžuolas Ąžuolas azuolas
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tervik.h"

struct word {
    const char* text;
    unsigned char* key;
    size_t key_size;
};

static int by_key(const void* a, const void* b)
{
    const struct word *x = (const struct word*)a, *y = (const struct word*)b;
    size_t common = x->key_size < y->key_size ? x->key_size : y->key_size;
    int order = memcmp(x->key, y->key, common);
    if (order != 0) return order;
    return (x->key_size > y->key_size) - (x->key_size < y->key_size);
}

int main(int argc, char** argv)
{
    unsigned long flags = 0;
    struct word* words = (struct word*)malloc((size_t)argc * sizeof *words);
    int n = 0, i, status = 0, unique = 0;
    if (words == NULL) return 2;
    for (i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "-i") == 0) {
            flags |= TERVIK_IGNORECASE;
        } else if (strcmp(argv[i], "-s") == 0) {
            flags |= TERVIK_STRINGSORT;
        } else if (strcmp(argv[i], "-u") == 0) {
            unique = 1;
        } else {
            words[n++].text = argv[i];
        }
    }
    for (i = 0; i < n; ++i) {
        size_t length = strlen(words[i].text);
        words[i].key = (unsigned char*)malloc(TERVIK_SORT_KEY_SIZE(length));
        if (words[i].key == NULL) return 2;
        words[i].key_size =
            tervik_utf8_sort_key(flags, words[i].text, length, words[i].key, TERVIK_SORT_KEY_SIZE(length));
        if (words[i].key_size == 0) return 2; /* no storage for a long text */
    }
    qsort(words, (size_t)n, sizeof *words, by_key);
    for (i = 0; i < n; ++i) {
        if (!unique || i == 0 || by_key(&words[i - 1], &words[i]) != 0) puts(words[i].text);
        if (i > 0 && tervik_utf8_compare(flags, words[i - 1].text, TERVIK_TERMINATED, words[i].text,
                                         TERVIK_TERMINATED) == TERVIK_GREATER_THAN)
            status = 1;
    }
    for (i = 0; i < n; ++i) free(words[i].key);
    free(words);
    return status;
}
