// AnsiToOemTable and OemToAnsiTable: the Cyrillic ANSI (Windows-1251) and OEM
// (CP866) character sets, byte to byte in each direction.
#ifndef LANGFUNC_OEM_TABLES_H
#define LANGFUNC_OEM_TABLES_H

#include "../base/byte_table.h"

namespace langfunc {

extern const ByteTable AnsiToOemTable;
extern const ByteTable OemToAnsiTable;

}  // namespace langfunc

#endif
