#include "threads.h"

#include <windows.h>

#include <vector>

namespace tool {

namespace {

struct Part {
    const std::function<void(unsigned)>* work;
    unsigned index;
};

// The threads of run_threads that are starting (from before their creation
// to their first line of work), and whether the process is being stopped.
// Wine's process can die of SIGSEGV when it is ended while one of its
// threads is still being set up, so freeze_threads() waits for `starting` to
// reach 0 and lets it rise no more.  Whoever raises it checks `frozen`
// after: of the two sides, one sees the other's change (interlocked
// operations are full barriers), so no thread starts unseen while the
// process stops.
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

DWORD WINAPI run_part(void* argument)
{
    const Part& part = *static_cast<const Part*>(argument);
    started();
    (*part.work)(part.index);
    return 0;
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
    std::vector<Part> parts(count);
    std::vector<HANDLE> threads;
    std::vector<unsigned> left;  // parts without a thread of their own
    if (count > 1) begin_starts(static_cast<LONG>(count - 1));
    for (unsigned i = 1; i < count; ++i) {
        parts[i] = {&work, i};
        HANDLE thread = CreateThread(nullptr, 64 << 10, run_part, &parts[i], STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
        if (thread) threads.push_back(thread);
        else {
            started();  // it never will
            left.push_back(i);
        }
    }
    if (count > 0) work(0);
    for (unsigned i : left) work(i);
    for (HANDLE thread : threads) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
}

void freeze_threads()
{
    InterlockedExchange(&frozen, 1);
    while (InterlockedCompareExchange(&starting, 0, 0) != 0) Sleep(1);
}

}  // namespace tool
