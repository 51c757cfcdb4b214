#include "threads.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "unstoppable.h"
#include "wine_host.h"

namespace tool {

namespace {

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
    take_interrupt_signal(false);
    end_unstoppable();  // started: from its first line on, it may be stopped
    for (;;) {
        WaitForSingleObject(worker.go, INFINITE);
        (*pool().work)(worker.index);
        ReleaseSemaphore(pool().done, 1, nullptr);
    }
}

// Starts workers until there are `count`, or as many as the system gives.
// Each start is a stretch that no interruption cuts (unstoppable.h), counted
// once nothing can throw before the thread runs and ends it.
void grow(unsigned count)
{
    Pool& p = pool();
    if (p.workers.size() >= count || !p.done) return;
    p.workers.reserve(count);
    while (p.workers.size() < count) {
        auto worker = std::make_unique<Worker>(
            Worker{static_cast<unsigned>(p.workers.size() + 1), CreateEventW(nullptr, FALSE, FALSE, nullptr)});
        if (!worker->go) return;
        begin_unstoppable();
        HANDLE thread = CreateThread(nullptr, 64 << 10, run_worker, worker.get(), STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
        if (!thread) {
            end_unstoppable();  // it will not start
            CloseHandle(worker->go);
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
    p.work = &work;  // seen by the workers through SetEvent, a barrier
    for (unsigned i = 0; i < given; ++i) SetEvent(p.workers[i]->go);
    work(0);
    for (unsigned i = given + 1; i < count; ++i) work(i);  // parts without a worker
    for (unsigned i = 0; i < given; ++i) WaitForSingleObject(p.done, INFINITE);
}

}  // namespace tool
