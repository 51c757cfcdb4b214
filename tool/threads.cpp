#include "threads.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace tool {

namespace {

// The threads of run_threads that are starting (from before their creation
// to their first line), and whether the process is being stopped.  Wine's
// process can die of SIGSEGV when it is ended while one of its threads is
// still being set up, so freeze_threads() waits for `starting` to reach 0
// and lets it rise no more.  Whoever raises it checks `frozen` after: of
// the two sides, one sees the other's change (interlocked operations are
// full barriers), so no thread starts unseen while the process stops.
LONG volatile starting = 0;
LONG volatile frozen = 0;

// Counts `threads` threads as starting; once the process is being stopped,
// waits for its end instead.
void begin_starts(LONG threads)
{
    InterlockedExchangeAdd(&starting, threads);
    if (InterlockedCompareExchange(&frozen, 0, 0) == 0) return;
    InterlockedExchangeAdd(&starting, -threads);
    Sleep(INFINITE);
}

void started() { InterlockedDecrement(&starting); }

// The workers, started as the calls need them and kept, each waiting for
// its next part, until the process ends: a thread that ends is, like one
// that starts, a moment at which Wine's process can die of SIGSEGV when it
// is ended (by the control handler, from another thread), and a worker
// that is kept ends only with the process, from a wait.
struct Worker {
    unsigned index;
    HANDLE go;  // set by run_threads for each part, reset by the worker
};

struct Pool {
    std::vector<Worker*> workers;  // workers[i] runs part i + 1
    HANDLE done = CreateSemaphoreW(nullptr, 0, 0x7fffffff, nullptr);
    const std::function<void(unsigned)>* work = nullptr;
};

// Never destroyed: the workers wait on its events until the process ends.
Pool& pool()
{
    static Pool* const p = new Pool;
    return *p;
}

DWORD WINAPI run_worker(void* argument)
{
    const Worker& worker = *static_cast<const Worker*>(argument);
    started();
    for (;;) {
        WaitForSingleObject(worker.go, INFINITE);
        (*pool().work)(worker.index);
        ReleaseSemaphore(pool().done, 1, nullptr);
    }
}

// Starts workers until there are `count`, or as many as the system gives.
void grow(unsigned count)
{
    Pool& p = pool();
    if (p.workers.size() >= count || !p.done) return;
    begin_starts(static_cast<LONG>(count - p.workers.size()));
    while (p.workers.size() < count) {
        auto* worker = new Worker{static_cast<unsigned>(p.workers.size() + 1), CreateEventW(nullptr, FALSE, FALSE, nullptr)};
        HANDLE thread = worker->go ? CreateThread(nullptr, 64 << 10, run_worker, worker, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr)
                                   : nullptr;
        if (!thread) {
            if (worker->go) CloseHandle(worker->go);
            delete worker;
            InterlockedExchangeAdd(&starting, -static_cast<LONG>(count - p.workers.size()));  // none of them will
            return;
        }
        CloseHandle(thread);
        p.workers.push_back(worker);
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
    p.work = &work;  // seen by the workers through SetEvent, a barrier
    for (unsigned i = 0; i < given; ++i) SetEvent(p.workers[i]->go);
    work(0);
    for (unsigned i = given + 1; i < count; ++i) work(i);  // parts without a worker
    for (unsigned i = 0; i < given; ++i) WaitForSingleObject(p.done, INFINITE);
}

void freeze_threads()
{
    InterlockedExchange(&frozen, 1);
    while (InterlockedCompareExchange(&starting, 0, 0) != 0) Sleep(1);
}

}  // namespace tool
