#include "threads.h"

#include <windows.h>

#include <vector>

namespace tool {

namespace {

struct Part {
    const std::function<void(unsigned)>* work;
    unsigned index;
};

DWORD WINAPI run_part(void* argument)
{
    const Part& part = *static_cast<const Part*>(argument);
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
    for (unsigned i = 1; i < count; ++i) {
        parts[i] = {&work, i};
        HANDLE thread = CreateThread(nullptr, 64 << 10, run_part, &parts[i], STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
        if (thread) threads.push_back(thread);
        else left.push_back(i);
    }
    if (count > 0) work(0);
    for (unsigned i : left) work(i);
    for (HANDLE thread : threads) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
}

}  // namespace tool
