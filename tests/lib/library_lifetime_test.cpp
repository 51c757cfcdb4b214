// The shared library's life in a process: loaded, used and unloaded again
// and again it leaves nothing on the heap, and a child forked while another
// thread makes the first conversion converts too.  The library is opened
// with dlopen (this test does not link it), so that each cycle gets a fresh
// copy of its data.
#include <dlfcn.h>
#include <malloc.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tervik.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();  // the sanitizer's own count of the heap
#endif

namespace {

using WideToBytes = decltype(&tervik_wide_char_to_multi_byte);

size_t heap_in_use()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

struct Library {
    void* handle = dlopen(TERVIK_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    WideToBytes convert = handle ? reinterpret_cast<WideToBytes>(dlsym(handle, "tervik_wide_char_to_multi_byte")) : nullptr;
    ~Library()
    {
        if (handle) dlclose(handle);
    }
};

// U+0104 U+0041 to 0xC0 'A', as the first conversion of a fresh library.
bool converts(WideToBytes convert)
{
    const tervik_wchar units[] = {0x0104, 0x0041};
    char bytes[2] = {0, 0};
    return convert(1257, units, 2, bytes, 2, nullptr, nullptr) == 2 && bytes[0] == '\xC0' && bytes[1] == 'A';
}

TEST(LibraryLifetime, LoadConvertUnloadCyclesLeaveNothingOnTheHeap)
{
    {
        Library warm;  // the loader's own first-time allocations
        ASSERT_NE(warm.convert, nullptr) << dlerror();
        ASSERT_TRUE(converts(warm.convert));
    }
    const size_t before = heap_in_use();
    for (int cycle = 0; cycle < 200; ++cycle) {
        Library library;
        ASSERT_TRUE(converts(library.convert));
    }
    // One table left behind a cycle would be 13 MB here.
    EXPECT_LT(heap_in_use() - before, size_t{64} << 10);
}

// The child must not wait for a build that no thread of its own is making.
TEST(LibraryLifetime, AChildForkedDuringTheFirstConversionConverts)
{
    for (int round = 0; round < 50; ++round) {
        Library library;
        ASSERT_NE(library.convert, nullptr) << dlerror();
        std::atomic<bool> starting{false};
        std::thread first([&] {
            starting = true;
            converts(library.convert);
        });
        while (!starting) {
        }
        const pid_t child = fork();
        if (child == 0) _exit(converts(library.convert) ? 0 : 1);
        first.join();
        ASSERT_GT(child, 0);
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                FAIL() << "the child of round " << round << " did not finish its conversion";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << round;
    }
}

}  // namespace
