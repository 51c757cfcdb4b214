// Work spread over the system's threads: the threads are started as the
// calls first need them and kept until the run ends, waiting for their
// next part between the calls.
#ifndef TERVIK_TOOL_THREADS_H
#define TERVIK_TOOL_THREADS_H

#include <functional>

namespace tool {

// The processors the system offers this process.
unsigned processor_count();

// Runs work(0) to work(count - 1) at once, work(0) on the calling thread,
// and returns when all are done.  A part whose thread cannot be started runs
// on the calling thread after the others.  Called from one thread only.
void run_threads(unsigned count, const std::function<void(unsigned)>& work);

// Ends every thread that run_threads started and returns once each has
// ended: the run ends with no other thread of its own alive, as one that
// Wine stops at the process's end can take the exit status with it.  From
// the thread that calls run_threads, and after its last call.
void end_threads();

}  // namespace tool

#endif
