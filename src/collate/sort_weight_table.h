// SortWeightTable: the collation weight of every byte.
#ifndef LANGFUNC_SORT_WEIGHT_TABLE_H
#define LANGFUNC_SORT_WEIGHT_TABLE_H

#include "../module/byte_table.h"

namespace langfunc {

// A permutation of 0..255 in the Windows-1251 collation order: controls,
// apostrophe and dashes, spaces, punctuation and symbols, digits, then the
// Latin and the Cyrillic letters, each small letter directly before its
// capital.  Only the zero byte weighs 0.
extern const ByteTable SortWeightTable;

}  // namespace langfunc

#endif
