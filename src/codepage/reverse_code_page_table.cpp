#include "reverse_code_page_table.h"

namespace langfunc {

void ReleaseReverseCodePageTable()
{
}

}  // namespace langfunc
