// The tests' build of the tool: it writes the exit status down.  This
// Wine's own process now and then dies of SIGSEGV (status 139) after the
// Windows program has ended, which loses the program's status, and more
// rarely fails at its start, before the program runs.  When
// TERVIK_EXIT_RECORD names a file, the tool creates it as it starts and
// writes "exit N" there as the last thing it does, so that either can be
// told from a run of the tool that failed (scripts/wine-tool-run.in).  It
// allocates nothing, so that the console control handler may call it while
// the main thread, stopped, holds the heap's lock.
#include <windows.h>

#include "run_watch.h"

namespace tool {

namespace {

HANDLE volatile record = INVALID_HANDLE_VALUE;  // taken by an exchange: the handler may race the end

}  // namespace

void watch_run_start()
{
    wchar_t path[MAX_PATH];
    const DWORD n = GetEnvironmentVariableW(L"TERVIK_EXIT_RECORD", path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return;
    record = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

void watch_run_end(unsigned status)
{
    HANDLE file = InterlockedExchangePointer(&record, INVALID_HANDLE_VALUE);
    if (file == INVALID_HANDLE_VALUE) return;
    char text[16] = "exit ";
    char digits[10];
    int n = 0;
    do digits[n++] = static_cast<char>('0' + status % 10);
    while ((status /= 10) != 0);
    DWORD length = 5;
    while (n > 0) text[length++] = digits[--n];
    text[length++] = '\n';
    DWORD written = 0;
    WriteFile(file, text, length, &written, nullptr);
    CloseHandle(file);
}

}  // namespace tool
