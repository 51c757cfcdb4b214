#include "temporary.h"

#include "text.h"

namespace cli {

namespace {

// The open temporaries, for the control handler, which runs on a thread of
// its own: a fixed table changed by interlocked operations only, so that the
// handler takes no lock that the suspended main thread may hold.
constexpr int kSlots = 256;
HANDLE volatile slots[kSlots];
HANDLE main_thread = nullptr;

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
    // Stop the work first, then close the temporaries, which removes them
    // before the exit status is seen.
    if (main_thread) SuspendThread(main_thread);
    for (auto& slot : slots) {
        HANDLE file = InterlockedExchangePointer(const_cast<PVOID volatile*>(&slot), nullptr);
        if (file) CloseHandle(file);
    }
    static const char message[] = "tervik: interrupted\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), message, sizeof message - 1, &written, nullptr);
    // TerminateProcess, not ExitProcess: no DLL is told to detach, so no
    // lock that the suspended thread holds can stop the exit.
    TerminateProcess(GetCurrentProcess(), kInterrupted);
    return TRUE;
}

}  // namespace

HANDLE create_temporary(const std::string& path, std::string& error)
{
    HANDLE file = CreateFileW(utf16(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                              FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = last_reason();
        return file;
    }
    if (!mark_for_deletion(file, true)) {
        error = last_reason();
        CloseHandle(file);
        DeleteFileW(utf16(path).c_str());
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

void handle_interrupts()
{
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &main_thread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    SetConsoleCtrlHandler(on_control, TRUE);
}

}  // namespace cli
