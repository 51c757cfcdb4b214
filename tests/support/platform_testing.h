// Controls of the native platform layer, for tests of the native build only.
#ifndef LANGFUNC_PLATFORM_TESTING_H
#define LANGFUNC_PLATFORM_TESTING_H

namespace platform::testing {

// While set, every allocate() returns null.
void fail_allocations(bool fail);

// Successful allocations and non-null releases since the process started.
long allocations();
long releases();

// The block that the last successful allocate() returned, while it has not
// been released; null otherwise.
void* newest_block();

}  // namespace platform::testing

#endif
