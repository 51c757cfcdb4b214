/*
 * tervik.h - the language module as a native library: libtervik.
 *
 * The same answers as the eighteen exports of tervik.dll, for the same bytes:
 * case mapping and letter classes, ANSI/OEM translation, comparison, locale
 * data, the language identifiers and the conversions between code page 1257
 * and UTF-16; and a sort key that turns the comparison into a comparison of
 * bytes.  Each function names the export whose answers it gives.
 *
 * Where the export takes a signed 32-bit count, these functions take a
 * size_t, so that no text is too long for them.  TERVIK_TERMINATED stands
 * for the export's -1 (or any negative count): a text that ends at its first
 * zero byte (zero code unit).  Values that the export takes as 32-bit
 * numbers (flags, locale, type, code page) count by their low 32 bits.
 * Truth values are the module's: -1 for true, 0 for false.  Arguments that
 * the exports accept and never read (the comparison's locale, the
 * conversions' flags) are left out.
 *
 * The library keeps no state: every table is constant data, so every
 * function may be called from any thread at any time (in a child after
 * fork() too), and unloading the library leaves nothing behind.  Pointers
 * are not checked: the caller passes memory valid for the sizes it states;
 * a length of 0 reads nothing, a capacity of 0 stores nothing.
 *
 * Targets and capacities.  The functions named after an export that takes
 * a capacity (GetLocaleInfoA, MultiByteToWideChar, WideCharToMultiByte)
 * keep its contract: a capacity of 0 stores nothing and returns the size of
 * the whole result; a target too small is filled to its capacity, without
 * a terminator, and the capacity is returned, as no error.  Each says below
 * how a caller tells such a cut from a result that fits.  The UTF-8
 * functions instead write as snprintf does (see "Unicode text").
 *
 * C89 and C++; link with -ltervik (pkg-config tervik, or CMake's
 * find_package(tervik) and the target tervik::tervik).
 */
#ifndef TERVIK_H
#define TERVIK_H

#include <stddef.h>

#if defined(TERVIK_BUILD) && defined(__GNUC__)
#define TERVIK_API __attribute__((visibility("default")))
#else
#define TERVIK_API
#endif

/* The version of this header; tervik_version() gives the library's.  The
   build takes its version from here and checks it against the project's. */
#define TERVIK_VERSION_MAJOR 1
#define TERVIK_VERSION_MINOR 0
#define TERVIK_VERSION_PATCH 0

/* The module's identity, shared with tervik.dll's headers: TERVIK_LANGID
   (0x0427), TERVIK_ANSI_CHARSET (186), TERVIK_CODE_PAGE (1257). */
#include "tervik_identity.h"

/* A count that stands for a zero-terminated text. */
#define TERVIK_TERMINATED ((size_t)-1)

/* The truth value of the letter tests, as the DLL gives it. */
#define TERVIK_TRUE (-1)

/* Comparison flags, the two that CompareStringA reads. */
#define TERVIK_IGNORECASE 0x00000001UL /* NORM_IGNORECASE */
#define TERVIK_STRINGSORT 0x00001000UL /* SORT_STRINGSORT */

/* Comparison results (CSTR_LESS_THAN, CSTR_EQUAL, CSTR_GREATER_THAN). */
#define TERVIK_LESS_THAN    1
#define TERVIK_EQUAL        2
#define TERVIK_GREATER_THAN 3

/* The most bytes that tervik_sort_key needs for a text of n bytes. */
#define TERVIK_SORT_KEY_SIZE(n) (2 * (size_t)(n) + 2)

/* The form of the sort keys that this header describes.  Keys of one
   version order alike with keys of the same version only: a key stored
   under another (an index on tervik_sortkey, say) must be made again when
   tervik_sort_key_version() of the library in use differs from it. */
#define TERVIK_SORT_KEY_VERSION 2

/* A UTF-16 code unit. */
typedef unsigned short tervik_wchar;

#ifdef __cplusplus
extern "C" {
#endif

/* The version of the library that answers, "MAJOR.MINOR.PATCH": the same as
   the header's, or a later one of the same major version. */
TERVIK_API const char* tervik_version(void);

/* Identity: GetUserDefaultLangID, GetSystemDefaultLangID (both 0x0427),
   GetANSICharset (186). */
TERVIK_API unsigned tervik_get_user_default_lang_id(void);
TERVIK_API unsigned tervik_get_system_default_lang_id(void);
TERVIK_API unsigned tervik_get_ansi_charset(void);

/* Case mapping, CharUpperA/CharLowerA and their buffer forms.  The byte
   forms map the low 8 bits of c and return the mapped byte, 0..255; the
   string forms map a zero-terminated text in place and return it; the
   buffer forms map exactly `length` bytes in place, zero bytes included,
   and return `length`. */
TERVIK_API int tervik_char_upper_byte(int c);
TERVIK_API int tervik_char_lower_byte(int c);
TERVIK_API char* tervik_char_upper(char* text);
TERVIK_API char* tervik_char_lower(char* text);
TERVIK_API size_t tervik_char_upper_buff(char* text, size_t length);
TERVIK_API size_t tervik_char_lower_buff(char* text, size_t length);

/* Letter classes, IsCharAlphaA/IsCharUpperA/IsCharLowerA, of the low 8 bits
   of c: TERVIK_TRUE or 0. */
TERVIK_API int tervik_is_char_alpha(int c);
TERVIK_API int tervik_is_char_upper(int c);
TERVIK_API int tervik_is_char_lower(int c);

/* ANSI/OEM translation, CharToOemA/OemToCharA and their buffer forms.  The
   string forms translate the bytes before the source's zero byte and store
   the zero byte after them, so the target (strlen(source) + 1 bytes) holds a
   whole string; the buffer forms translate exactly `length` bytes and store
   nothing else.  Source and target may be the same.  Each returns
   TERVIK_TRUE. */
TERVIK_API int tervik_char_to_oem(const char* source, char* target);
TERVIK_API int tervik_oem_to_char(const char* source, char* target);
TERVIK_API int tervik_char_to_oem_buff(const char* source, char* target, size_t length);
TERVIK_API int tervik_oem_to_char_buff(const char* source, char* target, size_t length);

/* CompareStringA: TERVIK_LESS_THAN, TERVIK_EQUAL or TERVIK_GREATER_THAN.
   Each count bounds its text, or is TERVIK_TERMINATED; a text also ends at
   its first zero byte.  Of the flags only TERVIK_IGNORECASE and
   TERVIK_STRINGSORT are read. */
TERVIK_API int tervik_compare_string(unsigned long flags, const char* text1, size_t count1, const char* text2,
                                     size_t count2);

/* The sort key of a text: bytes that, compared as unsigned bytes (a key
   that is the beginning of another sorting first, as memcmp and then the
   shorter), order two texts exactly as tervik_compare_string with the same
   flags and both counts TERVIK_TERMINATED.  The text ends at its first zero
   byte or after `length` bytes, whichever comes first (TERVIK_TERMINATED:
   at its zero byte).  Keys exist only for that comparison: counted
   comparisons in word sort are not a total order.
   Returns the key's size, at most TERVIK_SORT_KEY_SIZE of the text's
   length (n + 1 bytes for n in string sort, n + 2 in word sort when the
   text has no apostrophe or hyphen-minus), and stores as much of the key as `capacity` holds; a capacity of
   0 only asks for the size (key may then be null).  Bytes of `key` past the
   key's size but within the capacity may be changed: short keys are stored
   as whole blocks.  A cut key is the
   beginning of the whole one, so cut keys of one size never contradict the
   order, but may tie where the whole keys differ. */
TERVIK_API size_t tervik_sort_key(unsigned long flags, const char* text, size_t length, unsigned char* key,
                                  size_t capacity);

/* The version of the keys that tervik_sort_key makes (TERVIK_SORT_KEY_VERSION
   of the library as built). */
TERVIK_API unsigned tervik_sort_key_version(void);

/* GetLocaleInfoA: copies the locale string of `type` with its terminator
   and returns the bytes copied; 0 when the locale's primary language is not
   0x27 or there is no such type.  A capacity of 0 copies nothing and returns
   the size the string needs, terminator included.  A capacity below that is
   filled with the string's first `capacity` bytes, without a terminator, and
   `capacity` is returned: the string was cut exactly when the result equals
   the capacity and data[capacity - 1] is not 0 (for 0x0427 and type 4,
   capacity 3 gives "lie" and 3; the whole size is 9). */
TERVIK_API size_t tervik_get_locale_info(unsigned long locale, unsigned long type, char* data, size_t capacity);

/* MultiByteToWideChar: code page 1257 (or 0) to UTF-16, one code unit per
   byte.  A TERVIK_TERMINATED source is converted with its zero byte.
   Returns the code units stored; 0 for another code page.  A capacity of 0
   stores nothing and returns the units the whole source needs (its count,
   or its length + 1 when terminated).  A smaller capacity is filled with the
   first `capacity` units and `capacity` is returned: the result was cut
   exactly when the capacity is less than that whole count (a cut terminated
   source then has no zero unit in the target). */
TERVIK_API size_t tervik_multi_byte_to_wide_char(unsigned long code_page, const char* source, size_t count,
                                                 tervik_wchar* target, size_t capacity);

/* WideCharToMultiByte: UTF-16 to code page 1257 (or 0), one byte per code
   unit; a unit without a byte becomes *default_char ('?' when that is
   null), and *used_default (when not null) receives TERVIK_TRUE if that
   happened among the units converted, else 0.  A TERVIK_TERMINATED source
   is converted with its zero unit.  Returns the bytes stored; 0 for another
   code page, and then *used_default is untouched.  A capacity of 0 stores
   nothing and returns the bytes the whole source needs (its count, or its
   length + 1 when terminated), with *used_default 0.  A smaller capacity is
   filled with the bytes of the first `capacity` units and `capacity` is
   returned: the result was cut exactly when the capacity is less than that
   whole count. */
TERVIK_API size_t tervik_wide_char_to_multi_byte(unsigned long code_page, const tervik_wchar* source, size_t count,
                                                 char* target, size_t capacity, const char* default_char,
                                                 int* used_default);

/* ---- Unicode text ----
 *
 * UTF-8 text crosses into the host's bytes (code page 1257, as
 * tervik_wide_char_to_multi_byte converts) and back here, by one policy that
 * every surface of the library uses:
 *   - a character that has a byte becomes that byte;
 *   - a character that has none becomes '?' (0x3F), the conversion's default
 *     byte;
 *   - an ill-formed sequence (a stray continuation byte, a truncated or
 *     overlong sequence, a surrogate, a value past U+10FFFF) counts as one
 *     U+FFFD for each of its maximal subparts, as Unicode recommends, and so
 *     becomes '?' as well.
 * The strict conversion instead stops at the first such character or
 * sequence and says where it is.
 *
 * Each UTF-8 function takes its text's length in bytes, or
 * TERVIK_TERMINATED for a text that ends at its first zero byte; a counted
 * text converts its zero bytes as U+0000.  The functions that write text
 * write as snprintf does: at most `capacity` bytes, cut at the end of a
 * whole character, and always zero-terminated when capacity > 0.  They
 * return the size of the whole result without its terminator, so a result
 * was cut exactly when the returned size is >= capacity; a capacity of 0
 * only asks for the size (target may then be null).  Bytes of the target
 * past the terminator are left as they were.
 */

/* The most bytes, terminator excluded, that a text of n bytes becomes. */
#define TERVIK_HOST_SIZE(n) ((size_t)(n))     /* UTF-8 to host bytes */
#define TERVIK_UTF8_SIZE(n) (3 * (size_t)(n)) /* host bytes to UTF-8; also a case map of UTF-8 */

/* The strict conversion's answer when the text has an offender. */
#define TERVIK_INVALID ((size_t)-1)

/* Where the strict conversion stopped: the offender's first byte and its
   length in bytes (one maximal subpart, or one whole character that has no
   byte). */
typedef struct tervik_utf8_error {
    size_t offset;
    size_t length;
} tervik_utf8_error;

/* UTF-8 to the host's bytes, by the policy above. */
TERVIK_API size_t tervik_utf8_to_host(const char* text, size_t length, char* target, size_t capacity);

/* UTF-8 to the host's bytes, or TERVIK_INVALID at the first ill-formed
   sequence or character without a byte; then *error (when not null) says
   where, and target holds the bytes of the text before it, as far as the
   capacity holds them, zero-terminated. */
TERVIK_API size_t tervik_utf8_to_host_strict(const char* text, size_t length, char* target, size_t capacity,
                                             tervik_utf8_error* error);

/* The host's bytes to UTF-8: every byte has a character. */
TERVIK_API size_t tervik_host_to_utf8(const char* text, size_t length, char* target, size_t capacity);

/* The case maps of UTF-8 text: each character that has a byte is mapped as
   tervik_char_upper maps that byte; every other character is left as it is;
   an ill-formed sequence becomes U+FFFD, so the result is always well-formed
   UTF-8. */
TERVIK_API size_t tervik_utf8_upper(const char* text, size_t length, char* target, size_t capacity);
TERVIK_API size_t tervik_utf8_lower(const char* text, size_t length, char* target, size_t capacity);

/* tervik_sort_key and tervik_compare_string of UTF-8 text, taken into the
   host's bytes by the policy above; the same contracts otherwise (the key's
   size is at most TERVIK_SORT_KEY_SIZE of the text's length in bytes).
   tervik_utf8_compare orders two texts exactly as their keys do: each text
   ends at its first zero byte or after its length, whichever comes first,
   and the two are compared as zero-terminated strings (both counts
   TERVIK_TERMINATED), so that counted texts, such as a database's values,
   compare in a total order, as a collation or an index needs.  Neither
   takes heap storage, for a text of any length, and neither can fail or
   returns 0. */
TERVIK_API size_t tervik_utf8_sort_key(unsigned long flags, const char* text, size_t length, unsigned char* key,
                                       size_t capacity);
TERVIK_API int tervik_utf8_compare(unsigned long flags, const char* text1, size_t length1, const char* text2,
                                   size_t length2);

#ifdef __cplusplus
}
#endif

#endif /* TERVIK_H */
