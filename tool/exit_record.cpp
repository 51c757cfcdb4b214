/*
 * Keeps one file handle from the start of the process to its end: opening sets it, and the first
 * recording swaps it out, writes a single line and closes it, so a later recording finds no handle
 * and returns.
 */
#include "exit_record.h"

#include <windows.h>

namespace tool {

namespace {

HANDLE volatile record = INVALID_HANDLE_VALUE;  // taken by an exchange: the handler may race the end

}  // namespace

void open_exit_record()
{
    wchar_t path[MAX_PATH];
    const DWORD n = GetEnvironmentVariableW(L"TERVIK_EXIT_RECORD", path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return;
    record = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

void record_exit(unsigned status)
{
    HANDLE file = InterlockedExchangePointer(&record, INVALID_HANDLE_VALUE);
    if (file == INVALID_HANDLE_VALUE) return;
    // The largest status, 4294967295, has ten digits: 5 + 10 + 1 bytes fill the array exactly,
    // with no terminating zero.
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
