// sort_key_prefix: the first bytes of a text's sort key as one integer, for a
// sort that compares most pairs of texts by it alone.  A header of its own,
// free of the module's types, for the host tool, which holds Windows' own.
#ifndef LANGFUNC_SORT_KEY_PREFIX_H
#define LANGFUNC_SORT_KEY_PREFIX_H

#include <stdint.h>

namespace langfunc {

// The first 8 bytes of sort_key's key of the zero-terminated `text` under
// `flags` (those that CompareStringA reads), the first byte the highest,
// and zeros where the key is shorter.  Of two texts, the one with the
// smaller prefix has the smaller key, so sorts first; equal prefixes say
// nothing.
uint64_t sort_key_prefix(uint32_t flags, const uint8_t* text);

}  // namespace langfunc

#endif
