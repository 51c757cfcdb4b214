/*
 * Keeps one VirtualAlloc reservation and commits it from the front in whole 64 KiB steps.
 * reserve() always starts afresh, and grow() commits more of the range or moves the kept bytes to
 * a larger Arena and takes that one over.
 */
#include "arena.h"

#include <windows.h>

#include <cstring>

namespace tool {

namespace {

constexpr std::size_t kPage = 64 << 10;  // the system's allocation granularity

std::size_t whole_pages(std::size_t bytes) { return (bytes + kPage - 1) / kPage * kPage; }

}  // namespace

bool Arena::reserve(std::size_t least, std::size_t most)
{
    release();
    least = whole_pages(least);
    // Halves the request until the system grants one, never going below least. With least 192 KiB
    // and most 1 MiB it tries 1024, 512, 256 and then 192 KiB, since 128 would be too small.
    for (std::size_t ask = whole_pages(most < least ? least : most);; ask = ask / 2 < least ? least : whole_pages(ask / 2)) {
        base_ = static_cast<char*>(VirtualAlloc(nullptr, ask, MEM_RESERVE, PAGE_NOACCESS));
        if (base_) {
            reserved_ = ask;
            break;
        }
        if (ask == least) return false;
    }
    if (grow(least, 0)) return true;
    release();
    return false;
}

bool Arena::grow(std::size_t size, std::size_t keep)
{
    size = whole_pages(size);
    if (size <= committed_) return true;
    if (size <= reserved_) {
        if (!VirtualAlloc(base_ + committed_, size - committed_, MEM_COMMIT, PAGE_READWRITE)) return false;
        committed_ = size;
        return true;
    }
    Arena larger;
    if (!larger.reserve(size, size + size / 2)) return false;
    std::memcpy(larger.base_, base_, keep);
    release();
    base_ = larger.base_;
    reserved_ = larger.reserved_;
    committed_ = larger.committed_;
    // Ownership has passed to this object, so the destructor of larger must find nothing to free.
    larger.base_ = nullptr;
    return true;
}

void Arena::release()
{
    if (base_) VirtualFree(base_, 0, MEM_RELEASE);
    base_ = nullptr;
    reserved_ = committed_ = 0;
}

}  // namespace tool
