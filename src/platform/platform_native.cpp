// The platform layer of the native build: stand-ins for what kernel32 gives
// the DLL, with counters and a failure switch for the storage so that tests
// can see every allocation and make one fail.
#include <atomic>
#include <cstdlib>
#include <mutex>

#include "platform.h"
#include "platform_testing.h"

namespace platform {

namespace {
std::atomic<bool> failing{false};
std::atomic<long> taken{0};
std::atomic<long> given_back{0};
std::atomic<void*> newest_live{nullptr};
std::mutex once_mutex;
}  // namespace

int32_t string_length(const char* text)
{
    int32_t n = 0;
    while (text[n] != 0) ++n;
    return n;
}

void* allocate(size_t bytes)
{
    if (failing.load()) return nullptr;
    void* block = std::malloc(bytes);
    if (block) {
        ++taken;
        newest_live.store(block);
    }
    return block;
}

void release(void* block)
{
    if (block) ++given_back;
    void* expected = block;
    newest_live.compare_exchange_strong(expected, nullptr);
    std::free(block);
}

// The guard's state is null until the function has run, then non-null; the
// mutex makes late comers wait for the first caller to finish.
void run_once(OnceGuard& guard, OnceFunction init)
{
    if (__atomic_load_n(&guard.state, __ATOMIC_ACQUIRE) != nullptr) return;
    std::lock_guard<std::mutex> lock(once_mutex);
    if (__atomic_load_n(&guard.state, __ATOMIC_RELAXED) != nullptr) return;
    init();
    __atomic_store_n(&guard.state, reinterpret_cast<void*>(1), __ATOMIC_RELEASE);
}

void reset_once(OnceGuard& guard)
{
    __atomic_store_n(&guard.state, nullptr, __ATOMIC_RELEASE);
}

namespace testing {
void fail_allocations(bool fail) { failing.store(fail); }
long allocations() { return taken.load(); }
long releases() { return given_back.load(); }
void* newest_block() { return newest_live.load(); }
}  // namespace testing

}  // namespace platform
