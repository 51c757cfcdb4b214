// SortWeightTable: the collation weight of every byte, and
// FoldedSortWeightTable: the weight of every byte's capital.
#ifndef LANGFUNC_SORT_WEIGHT_TABLE_H
#define LANGFUNC_SORT_WEIGHT_TABLE_H

#include "../base/byte_table.h"

namespace langfunc {

// A permutation of 0..255 in the Windows-1251 collation order: controls,
// apostrophe and dashes, spaces, punctuation and symbols, digits, then the
// Latin and the Cyrillic letters, each small letter directly before its
// capital.  Only the zero byte weighs 0.
extern const ByteTable SortWeightTable;

// SortWeightTable of UpperCaseTable, in one lookup: the weights under case
// folding.  Two bytes have the same entry exactly when they have the same
// capital, so the entry serves as the key of the folded comparison too.
extern const ByteTable FoldedSortWeightTable;

}  // namespace langfunc

#endif
