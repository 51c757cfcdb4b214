// The platform layer of the native tests' build (the release library has
// its own, lib/src/platform.cpp): stand-ins for what kernel32 gives
// the DLL, with counters and a failure switch for the storage so that tests
// can see every allocation and make one fail.
#include <atomic>
#include <cstdlib>
#include <thread>

#include "platform/once_guard.h"
#include "platform/platform.h"
#include "platform_testing.h"

namespace platform {

namespace {
std::atomic<bool> failing{false};
std::atomic<long> taken{0};
std::atomic<long> given_back{0};
std::atomic<void*> newest_live{nullptr};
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

void run_once_slow(OnceGuard& guard, OnceFunction init)
{
    once::claim_or_wait(guard, init, [](unsigned) { std::this_thread::yield(); });
}

void reset_once(OnceGuard& guard)
{
    once::reset(guard);
}

namespace testing {
void fail_allocations(bool fail) { failing.store(fail); }
long allocations() { return taken.load(); }
long releases() { return given_back.load(); }
void* newest_block() { return newest_live.load(); }
}  // namespace testing

}  // namespace platform
