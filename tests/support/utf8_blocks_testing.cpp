#include "codepage/utf8_blocks.h"
#include "instruction_set_testing.h"

namespace langfunc::testing {

void use_utf8_blocks(bool use)
{
    static constexpr Utf8BlockKernels kNone = {};
    static const Utf8BlockKernels& cpu = detail::choose_utf8_blocks();  // asked once: the tests switch often
    __atomic_store_n(&detail::chosen_utf8_blocks, use ? &cpu : &kNone, __ATOMIC_RELAXED);
}

}  // namespace langfunc::testing
