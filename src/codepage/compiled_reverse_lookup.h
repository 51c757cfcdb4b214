// CompiledReverseLookup: the reverse code page table as constant data, for
// the native library and the host tool, which keep no state of their own.
#ifndef LANGFUNC_COMPILED_REVERSE_LOOKUP_H
#define LANGFUNC_COMPILED_REVERSE_LOOKUP_H

#include "reverse_code_page_table.h"

namespace langfunc {

// What the DLL's first conversion builds, made by the compiler instead.
extern const ReverseLookup CompiledReverseLookup;

}  // namespace langfunc

#endif
