#include "wine_host.h"

#include <climits>
#include <cstdint>
#include <cstring>

namespace tool {

namespace {

using NtStatus = LONG;

// Wine's own entry points in ntdll.dll; absent outside Wine.
struct WineEntries {
    const char* (*host_version)(const char** sysname, const char** release) = nullptr;
    NtStatus (*fd_to_handle)(int fd, unsigned access, unsigned attributes, HANDLE* handle) = nullptr;
    NtStatus (*handle_to_fd)(HANDLE handle, unsigned access, int* fd, unsigned* options) = nullptr;
};

template <typename Function>
void resolve(HMODULE module, const char* name, Function& slot)
{
    slot = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

const WineEntries& wine()
{
    static const WineEntries entries = [] {
        WineEntries e;
        HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        if (!ntdll) return e;
        resolve(ntdll, "wine_get_host_version", e.host_version);
        resolve(ntdll, "wine_server_fd_to_handle", e.fd_to_handle);
        resolve(ntdll, "wine_server_handle_to_fd", e.handle_to_fd);
        return e;
    }();
    return entries;
}

// The Linux system calls made here, by their numbers on each machine: the
// code of a Windows program under Wine runs in the Linux process itself, and
// Wine has no call of its own that sets a file's mode, reads a descriptor's
// flags or asks for a signal when the parent ends.
#if defined(__x86_64__)
enum : std::intptr_t {
    kClose = 3,
    kSigprocmask = 14,
    kPause = 34,
    kGetpid = 39,
    kKill = 62,
    kFcntl = 72,
    kFchmod = 91,
    kFchown = 93,
    kGetppid = 110,
    kPrctl = 157,
    kFutex = 202,
    kStatx = 332,
};

std::intptr_t linux_call(std::intptr_t number, std::intptr_t a, std::intptr_t b = 0, std::intptr_t c = 0,
                         std::intptr_t d = 0, std::intptr_t e = 0)
{
    std::intptr_t result;
    register std::intptr_t r10 asm("r10") = d;
    register std::intptr_t r8 asm("r8") = e;
    asm volatile("syscall"
                 : "=a"(result)
                 : "a"(number), "D"(a), "S"(b), "d"(c), "r"(r10), "r"(r8)
                 : "rcx", "r11", "memory");
    return result;
}
#elif defined(__i386__)
enum : std::intptr_t {
    kClose = 6,
    kGetpid = 20,
    kPause = 29,
    kKill = 37,
    kFcntl = 55,
    kGetppid = 64,
    kFchmod = 94,
    kPrctl = 172,
    kSigprocmask = 175,
    kFchown = 207,
    kFutex = 240,
    kStatx = 383,
};

std::intptr_t linux_call(std::intptr_t number, std::intptr_t a, std::intptr_t b = 0, std::intptr_t c = 0,
                         std::intptr_t d = 0, std::intptr_t e = 0)
{
    std::intptr_t result;
    asm volatile("int $0x80"
                 : "=a"(result)
                 : "a"(number), "b"(a), "c"(b), "d"(c), "S"(d), "D"(e)
                 : "memory");
    return result;
}
#else
#error "the tool is built for x86 and x64 only"
#endif

// The part of Linux's struct statx that is read here; the same layout on
// both machines.
struct Statx {
    std::uint32_t mask;
    std::uint32_t blksize;
    std::uint64_t attributes;
    std::uint32_t nlink;
    std::uint32_t uid;
    std::uint32_t gid;
    std::uint16_t mode;
    std::uint8_t rest[256 - 30];
};

constexpr std::intptr_t kSetParentDeathSignal = 1;  // PR_SET_PDEATHSIG
constexpr std::intptr_t kSigint = 2;
constexpr std::intptr_t kBlockSignals = 0;        // SIG_BLOCK
constexpr std::intptr_t kUnblockSignals = 1;      // SIG_UNBLOCK
constexpr std::intptr_t kFutexWait = 128;         // FUTEX_WAIT | FUTEX_PRIVATE_FLAG
constexpr std::intptr_t kFutexWake = 129;         // FUTEX_WAKE | FUTEX_PRIVATE_FLAG
constexpr std::intptr_t kGetDescriptorFlags = 1;  // F_GETFD
constexpr std::intptr_t kCloseOnExec = 1;         // FD_CLOEXEC
constexpr std::intptr_t kAtEmptyPath = 0x1000;
constexpr std::intptr_t kStatxModeAndOwner = 0x1 | 0x2 | 0x8 | 0x10;  // STATX_TYPE, MODE, UID, GID

// The Unix descriptor behind `file`, or -1; the caller closes it.
int descriptor_of(HANDLE file, DWORD access)
{
    const auto& w = wine();
    int fd = -1;
    unsigned options = 0;
    if (!w.handle_to_fd || w.handle_to_fd(file, access, &fd, &options) != 0) return -1;
    return fd;
}

}  // namespace

bool under_wine_on_linux()
{
    static const bool linux_host = [] {
        const auto& w = wine();
        if (!w.host_version || !w.fd_to_handle || !w.handle_to_fd) return false;
        const char* sysname = nullptr;
        const char* release = nullptr;
        w.host_version(&sysname, &release);
        return sysname && std::strcmp(sysname, "Linux") == 0;
    }();
    return linux_host;
}

HANDLE unix_descriptor(int fd, DWORD access)
{
    if (!under_wine_on_linux()) return INVALID_HANDLE_VALUE;
    // A descriptor that came with the process from its parent is open
    // without close-on-exec; Wine marks its own ones close-on-exec, and
    // those are not the user's to name.
    const std::intptr_t flags = linux_call(kFcntl, fd, kGetDescriptorFlags);
    if (flags < 0 || (flags & kCloseOnExec)) return INVALID_HANDLE_VALUE;
    HANDLE handle = INVALID_HANDLE_VALUE;
    if (wine().fd_to_handle(fd, access | SYNCHRONIZE, 0, &handle) != 0)
        return INVALID_HANDLE_VALUE;
    return handle;
}

void copy_unix_mode(HANDLE from, HANDLE to)
{
    if (!under_wine_on_linux()) return;
    const int source = descriptor_of(from, FILE_READ_ATTRIBUTES);
    if (source < 0) return;
    const int target = descriptor_of(to, GENERIC_WRITE);
    Statx status{};
    if (target >= 0 && linux_call(kStatx, source, reinterpret_cast<std::intptr_t>(""), kAtEmptyPath, kStatxModeAndOwner,
                                  reinterpret_cast<std::intptr_t>(&status)) == 0) {
        // The owner first: changing it may clear the set-user-ID bits that
        // the mode then restores.  Only the superuser may give a file away;
        // anyone may keep the group where they belong to it.
        linux_call(kFchown, target, static_cast<std::intptr_t>(status.uid), static_cast<std::intptr_t>(status.gid));
        linux_call(kFchown, target, -1, static_cast<std::intptr_t>(status.gid));
        linux_call(kFchmod, target, status.mode & 07777);
    }
    if (target >= 0) linux_call(kClose, target);
    linux_call(kClose, source);
}

void stop_with_parent()
{
    wchar_t text[16];
    const DWORD n = GetEnvironmentVariableW(L"TERVIK_PARENT", text, 16);
    if (n == 0 || n >= 16 || !under_wine_on_linux()) return;
    std::intptr_t parent = 0;
    for (DWORD i = 0; i < n; ++i) {
        if (text[i] < L'0' || text[i] > L'9') return;
        parent = parent * 10 + (text[i] - L'0');
    }
    // Only the parent that named itself: under another (start.exe, a shell
    // between) the signal would follow the wrong process.
    if (linux_call(kGetppid, 0) != parent) return;
    linux_call(kPrctl, kSetParentDeathSignal, kSigint);
    // Gone between the two calls: the signal will not come, so send it now.
    if (linux_call(kGetppid, 0) != parent) linux_call(kKill, linux_call(kGetpid, 0), kSigint);
}

void take_interrupt_signal(bool take)
{
    if (!under_wine_on_linux()) return;
    // The kernel's signal set: 64 bits, signal N at bit N - 1.
    std::uint64_t sigint = std::uint64_t{1} << (kSigint - 1);
    linux_call(kSigprocmask, take ? kUnblockSignals : kBlockSignals, reinterpret_cast<std::intptr_t>(&sigint), 0,
               sizeof sigint);
}

void sleep_in_linux_while(LONG volatile* word, LONG value)
{
    // Returns at once when the word has changed already, and now and then
    // without a change (a signal's handler has run): the caller looks again.
    linux_call(kFutex, reinterpret_cast<std::intptr_t>(word), kFutexWait, value, 0);
}

void wake_in_linux(LONG volatile* word)
{
    linux_call(kFutex, reinterpret_cast<std::intptr_t>(word), kFutexWake, INT_MAX);
}

void pause_in_linux() { linux_call(kPause, 0); }

}  // namespace tool
