#include "temporary.h"

#include <cstdio>
#include <cstring>

#include "host_path.h"
#include "parking.h"
#include "run_watch.h"
#include "text.h"
#include "unstoppable.h"
#include "wine_host.h"

namespace tool {

namespace {

// The open temporaries, for the control handler, which runs on a thread of
// its own: a fixed table changed by interlocked operations only, so that the
// handler takes no lock that the suspended main thread may hold.
constexpr int kSlots = 256;
HANDLE volatile slots[kSlots];
HANDLE main_thread = nullptr;

// The handler's message, made beforehand: it allocates nothing, as the
// suspended thread may hold the heap's lock.
char message[64] = "tervik: interrupted\n";
LONG volatile progress_shown = 0;

void enlist(HANDLE file)
{
    for (auto& slot : slots)
        if (InterlockedCompareExchangePointer(const_cast<PVOID volatile*>(&slot), file, nullptr) == nullptr) return;
    // More than kSlots at once: the deletion mark alone removes it, at exit.
}

void delist(HANDLE file)
{
    for (auto& slot : slots)
        if (InterlockedCompareExchangePointer(const_cast<PVOID volatile*>(&slot), nullptr, file) == file) return;
}

bool mark_for_deletion(HANDLE file, bool deletion)
{
    FILE_DISPOSITION_INFO info{};
    info.DeleteFile = deletion ? TRUE : FALSE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &info, sizeof info) != 0;
}

// The control events that have reached the handler.
LONG volatile events = 0;

// Waits until no control event has come for a while.  Wine starts a thread
// for each event, and ending the process while it still sets one up kills
// Wine's process with SIGSEGV; the second Ctrl-C of a terminal running
// ./tervik comes a moment after the first.
void wait_for_quiet()
{
    constexpr DWORD kQuiet = 100;  // ms: many times a thread's start under load
    LONG seen = 0;
    do {
        seen = InterlockedCompareExchange(&events, 0, 0);
        Sleep(kQuiet);
    } while (InterlockedCompareExchange(&events, 0, 0) != seen);
}

BOOL WINAPI on_control(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        break;
    default:
        return FALSE;
    }
    // Each event runs the handler on a thread of its own, and a Ctrl-C at a
    // terminal may come twice (from the terminal and from ./tervik): the
    // first stops the run, any other waits for the end.
    static LONG volatile stopping = 0;
    take_interrupt_signal(false);  // this thread is at work now
    InterlockedIncrement(&events);
    if (InterlockedExchange(&stopping, 1) != 0) sleep_for_ever();
    // Stop the work first, then close the temporaries, which removes them
    // before the exit status is seen.  The main thread is stopped only when
    // no stretch that must not be cut is running (unstoppable.h).
    settle_before_stop();
    if (main_thread) SuspendThread(main_thread);
    for (auto& slot : slots) {
        HANDLE file = InterlockedExchangePointer(const_cast<PVOID volatile*>(&slot), nullptr);
        if (file) CloseHandle(file);
    }
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    DWORD written = 0;
    if (progress_shown) {
        static const char clear[] = "\r                                                            \r";
        WriteFile(error, clear, sizeof clear - 1, &written, nullptr);
    }
    WriteFile(error, message, static_cast<DWORD>(std::strlen(message)), &written, nullptr);
    watch_run_end(kInterrupted);
    wait_for_quiet();
    // TerminateProcess, not ExitProcess: no DLL is told to detach, so no
    // lock that the suspended thread holds can stop the exit.
    TerminateProcess(GetCurrentProcess(), kInterrupted);
    return TRUE;
}

}  // namespace

HANDLE create_temporary(const std::string& path, std::string& error)
{
    // Deleted on close from the moment it exists: the flag comes with the
    // creation itself, so no kill can fall between the two.
    HANDLE file = CreateFileW(system_path(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                              FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = last_reason();
        return file;
    }
    enlist(file);
    return file;
}

HANDLE create_output_temporary(const std::string& path, std::string& error)
{
    // The deletion mark of FILE_FLAG_DELETE_ON_CLOSE cannot be cleared, so
    // an output that is to stay is marked just after its creation, and no
    // interruption comes between the two.
    const std::wstring name = system_path(path);
    Unstoppable marking;
    HANDLE file = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                              nullptr, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = last_reason();
        return file;
    }
    if (!mark_for_deletion(file, true)) {
        error = last_reason();
        CloseHandle(file);
        DeleteFileW(name.c_str());
        return INVALID_HANDLE_VALUE;
    }
    enlist(file);
    return file;
}

bool keep_temporary(HANDLE file, std::string& error)
{
    // Out of the table first: were the run interrupted now, the mark still
    // removes the file when the process ends.
    delist(file);
    const bool kept = mark_for_deletion(file, false);
    if (!kept) error = last_reason();
    CloseHandle(file);
    return kept;
}

void close_temporary(HANDLE file)
{
    delist(file);
    CloseHandle(file);
}

void name_interrupted_command(const char* command)
{
    std::snprintf(message, sizeof message, "tervik: %s: interrupted\n", command);
}

void show_progress(bool shown) { InterlockedExchange(&progress_shown, shown ? 1 : 0); }

namespace {

// The one thread that takes SIGINT under Wine (take_interrupt_signal): it
// holds nothing and only waits, so Wine's start of the handler's thread
// from the signal handler finds every lock free.  It waits in Linux's
// sleep, not Wine's, until stop_taking_interrupts (parking.h).
HANDLE taker = nullptr;
LONG volatile taker_ends = 0;

DWORD WINAPI take_interrupts(void* started)
{
    take_interrupt_signal(true);
    end_unstoppable();
    SetEvent(static_cast<HANDLE>(started));
    sleep_while(taker_ends, 0);
    take_interrupt_signal(false);
    return 0;
}

}  // namespace

void handle_interrupts()
{
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &main_thread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    SetConsoleCtrlHandler(on_control, TRUE);
    if (!under_wine_on_linux()) return;
    // The taker's start is waited for, by an interruption (a stretch of its
    // own) and by the run: a run that ends at once, as a usage error does,
    // would otherwise end the process while Wine still sets the thread up,
    // which can kill Wine's process.  A SIGINT that comes while no thread
    // takes it waits for the taker, so the main thread refuses it at once.
    // Without the taker the main thread keeps taking the signal, as it did
    // before.
    HANDLE started = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!started) return;
    begin_unstoppable();
    taker = CreateThread(nullptr, 64 << 10, take_interrupts, started, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (taker) {
        take_interrupt_signal(false);
        WaitForSingleObject(started, INFINITE);
    } else {
        end_unstoppable();
    }
    CloseHandle(started);
}

void stop_taking_interrupts()
{
    if (!taker) return;
    // Its end is a stretch of its own: the handler, started from the
    // taker's signal handler a moment before, ends the process only after.
    begin_unstoppable();
    InterlockedExchange(&taker_ends, 1);
    wake_sleepers(taker_ends);
    WaitForSingleObject(taker, INFINITE);
    CloseHandle(taker);
    taker = nullptr;
    end_unstoppable();
}

}  // namespace tool
