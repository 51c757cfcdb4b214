// The limits of the first steps at CompareStringA's entry in tervik.dll
// (compare_string_entry.S), in a header that the assembly shares with the
// C++ code, which checks them against the weight tables at build time.  A
// byte at or below the first, or under case folding a weight at or below
// the second, hands the comparison to the C++ code from that step on.
#ifndef LANGFUNC_COMPARE_STRING_ENTRY_H
#define LANGFUNC_COMPARE_STRING_ENTRY_H

// The hyphen-minus; the apostrophe and the zero byte lie below it.
#define LANGFUNC_ENTRY_BYTE_LIMIT 0x2D

// The weight of the hyphen-minus, which case folding keeps; the weights of
// the apostrophe and the zero byte lie below it, those of the letters far
// above.
#define LANGFUNC_ENTRY_WEIGHT_LIMIT 0x1E

#endif
