#include "lifetime.h"

#include "../codepage/reverse_code_page_table.h"

namespace langfunc {

// 0 when the image is mapped.  The loader delivers attach and detach one at a
// time, so the counter needs no lock.  A detach without a matching attach
// leaves it above zero and so releases nothing.
constinit static int32_t initialization_counter = 0;

void initialize_module()
{
    --initialization_counter;
}

void finalize_module()
{
    if (++initialization_counter == 0) release_reverse_code_page_table();
}

}  // namespace langfunc
