// Load and unload of the module's own state.
#ifndef LANGFUNC_LIFETIME_H
#define LANGFUNC_LIFETIME_H

#include <stdint.h>

namespace langfunc {

// Process attach: counts down the initialization counter; builds nothing.
void initialize_module();

// Process detach: counts the initialization counter back up and, when it
// reaches zero, releases the reverse code page table if it was built.
void finalize_module();

}  // namespace langfunc

#endif
