// Threads released at one moment: run() starts them, waits until each has
// called wait(), lets them go together and returns when all have ended.
// Windows tests only.
#ifndef TERVIK_START_LINE_H
#define TERVIK_START_LINE_H

#include <windows.h>

#include <vector>

namespace tervik_test {

class StartLine {
public:
    // Each thread's body calls this before its work.
    void wait()
    {
        InterlockedIncrement(&ready_);
        WaitForSingleObject(go_, INFINITE);
    }

    // Runs `count` threads (at most 64) of `body(argument)`.
    void run(int count, LPTHREAD_START_ROUTINE body, void* argument)
    {
        ready_ = 0;
        go_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);  // manual reset: releases all
        std::vector<HANDLE> threads(count);
        for (auto& t : threads) t = CreateThread(nullptr, 0, body, argument, 0, nullptr);
        while (ready_ < count) Sleep(0);
        Sleep(1);  // let the last ones reach the wait
        SetEvent(go_);
        WaitForMultipleObjects(count, threads.data(), TRUE, INFINITE);
        for (auto t : threads) CloseHandle(t);
        CloseHandle(go_);
    }

private:
    HANDLE go_ = nullptr;
    volatile LONG ready_ = 0;
};

}  // namespace tervik_test

#endif
