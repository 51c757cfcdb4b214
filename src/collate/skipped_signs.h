// The two signs that word sort skips in its main pass, named once for the
// comparison, the sort key and the tables' checks.
#ifndef LANGFUNC_SKIPPED_SIGNS_H
#define LANGFUNC_SKIPPED_SIGNS_H

#include <stdint.h>

namespace langfunc::collate {

constexpr uint8_t kApostrophe = 0x27;
constexpr uint8_t kHyphenMinus = 0x2D;

}  // namespace langfunc::collate

#endif
