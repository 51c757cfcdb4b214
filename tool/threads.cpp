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
// its next part, until end_threads: a thread that ends is, like one that
// starts, a moment at which Wine's process can die of SIGSEGV when it is
// ended (by the control handler, from another thread), so the workers end
// once, together, each end a stretch that no interruption cuts.  Every wait
// and wake here is parking.h's, in Linux under Wine: a worker parked, or
// one that has just reported its part done, is in no request to Wine's
// server, should the control handler end the process.
struct Worker {
    unsigned index;
    LONG volatile given = 0;  // the parts given to it so far, one a call
    HANDLE thread = nullptr;
};

struct Pool {
    std::vector<Worker*> workers;                         // workers[i] runs part i + 1
    LONG volatile done = 0;                               // the parts done in the current call
    const std::function<void(unsigned)>* work = nullptr;  // none: the workers end
};

// Never destroyed: a worker that end_threads could not see end still reads it.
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
        if (!pool().work) return 0;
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
        worker->thread = thread;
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

void end_threads()
{
    Pool& p = pool();
    if (p.workers.empty()) return;
    begin_unstoppable(static_cast<long>(p.workers.size()));
    p.work = nullptr;
    for (Worker* worker : p.workers) {
        InterlockedIncrement(&worker->given);
        wake_sleepers(worker->given);
    }
    for (Worker* worker : p.workers) {
        WaitForSingleObject(worker->thread, INFINITE);
        CloseHandle(worker->thread);
        end_unstoppable();
        delete worker;
    }
    p.workers.clear();
}

}  // namespace tool
