// ReverseCodePageTable: the run-time copy of CodePageTable that
// WideCharToMultiByte searches; built once, released at module shutdown.
#ifndef LANGFUNC_REVERSE_CODE_PAGE_TABLE_H
#define LANGFUNC_REVERSE_CODE_PAGE_TABLE_H

namespace langfunc {

// Releases the table if it was built and leaves it empty; nothing otherwise.
void ReleaseReverseCodePageTable();

}  // namespace langfunc

#endif
