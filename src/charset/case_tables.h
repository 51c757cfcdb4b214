// UpperCaseTable and LowerCaseTable: Windows-1251 case mapping, byte to byte.
#ifndef LANGFUNC_CASE_TABLES_H
#define LANGFUNC_CASE_TABLES_H

#include "../base/byte_table.h"

namespace langfunc {

// Each small letter to its capital; every other byte to itself.
extern const ByteTable UpperCaseTable;
// Each capital to its small letter; every other byte to itself.
extern const ByteTable LowerCaseTable;

}  // namespace langfunc

#endif
