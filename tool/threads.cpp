#include "threads.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "parking.h"
#include "unstoppable.h"
#include "wine_host.h"

namespace tool {

namespace {

// The workers, started as the calls need them and kept, each waiting for
// its next part, until the process ends: a thread that ends is, like one
// that starts, a moment at which Wine's process can die of SIGSEGV when it
// is ended (by the control handler, from another thread), and a worker
// that is kept ends only with the process, from a wait.  Every wait and
// wake here is parking.h's, in Linux under Wine: a worker parked, or one
// that has just reported its part done, is in no request to Wine's server
// when the process ends.
struct Worker {
    unsigned index;
    LONG volatile given = 0;  // the parts given to it so far, one a call
};

struct Pool {
    std::vector<Worker*> workers;  // workers[i] runs part i + 1
    LONG volatile done = 0;        // the parts done in the current call
    const std::function<void(unsigned)>* work = nullptr;
};

// Never destroyed: the workers wait on its words until the process ends.
Pool& pool()
{
    static Pool* const p = new Pool;
    return *p;
}

DWORD WINAPI run_worker(void* argument)
{
    Worker& worker = *static_cast<Worker*>(argument);
    take_interrupt_signal(false);
    end_unstoppable();  // started: from its first line on, it may be stopped
    for (LONG taken = 0;; ++taken) {
        sleep_while(worker.given, taken);
        (*pool().work)(worker.index);
        InterlockedIncrement(&pool().done);
        wake_sleepers(pool().done);
    }
}

// Starts workers until there are `count`, or as many as the system gives.
// Each start is a stretch that no interruption cuts (unstoppable.h), counted
// once nothing can throw before the thread runs and ends it.
void grow(unsigned count)
{
    Pool& p = pool();
    if (p.workers.size() >= count) return;
    p.workers.reserve(count);
    while (p.workers.size() < count) {
        auto worker = std::make_unique<Worker>();
        worker->index = static_cast<unsigned>(p.workers.size() + 1);
        begin_unstoppable();
        HANDLE thread = CreateThread(nullptr, 64 << 10, run_worker, worker.get(), STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
        if (!thread) {
            end_unstoppable();  // it will not start
            return;
        }
        CloseHandle(thread);
        p.workers.push_back(worker.release());
    }
}

}  // namespace

unsigned processor_count()
{
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? info.dwNumberOfProcessors : 1;
}

void run_threads(unsigned count, const std::function<void(unsigned)>& work)
{
    if (count == 0) return;
    Pool& p = pool();
    grow(count - 1);
    const unsigned given = static_cast<unsigned>(std::min<std::size_t>(count - 1, p.workers.size()));
    p.work = &work;  // seen by the workers through the interlocked increment, a barrier
    InterlockedExchange(&p.done, 0);
    for (unsigned i = 0; i < given; ++i) {
        InterlockedIncrement(&p.workers[i]->given);
        wake_sleepers(p.workers[i]->given);
    }
    work(0);
    for (unsigned i = given + 1; i < count; ++i) work(i);  // parts without a worker
    for (LONG done; (done = InterlockedCompareExchange(&p.done, 0, 0)) != static_cast<LONG>(given);)
        sleep_while(p.done, done);
}

}  // namespace tool
