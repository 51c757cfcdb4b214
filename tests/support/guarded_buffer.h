// Buffers that end (or begin) exactly at a page that may not be touched, so
// that a read or write one byte past what a call was given faults at once.
#ifndef TERVIK_GUARDED_BUFFER_H
#define TERVIK_GUARDED_BUFFER_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace tervik_test {

class GuardedBuffer {
public:
    enum class Guard { After,
                       Before };

    // `size` usable bytes; with Guard::After the byte at data()+size is the
    // first byte of a no-access page, with Guard::Before data()-1 is the last.
    explicit GuardedBuffer(std::size_t size, Guard guard = Guard::After) : size_(size)
    {
        const std::size_t page = page_size();
        const std::size_t pages = (size + page - 1) / page + 1;
        span_ = pages * page;
        base_ = static_cast<unsigned char*>(map(span_));
        if (guard == Guard::After) {
            protect(base_ + (pages - 1) * page, page);
            data_ = base_ + (pages - 1) * page - size;
        } else {
            protect(base_, page);
            data_ = base_ + page;
        }
    }
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;
    ~GuardedBuffer() { unmap(base_, span_); }

    char* data() { return reinterpret_cast<char*>(data_); }
    unsigned char* bytes() { return data_; }
    std::size_t size() const { return size_; }

    // Copies `n` bytes of `src` to the start of the buffer.
    char* fill(const void* src, std::size_t n)
    {
        std::memcpy(data_, src, n);
        return data();
    }

private:
#ifdef _WIN32
    static std::size_t page_size()
    {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        return info.dwPageSize;
    }
    static void* map(std::size_t n) { return VirtualAlloc(nullptr, n, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE); }
    static void protect(void* p, std::size_t n)
    {
        DWORD old;
        VirtualProtect(p, n, PAGE_NOACCESS, &old);
    }
    static void unmap(void* p, std::size_t) { VirtualFree(p, 0, MEM_RELEASE); }
#else
    static std::size_t page_size()
    {
        return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    }
    static void* map(std::size_t n) { return mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0); }
    static void protect(void* p, std::size_t n) { mprotect(p, n, PROT_NONE); }
    static void unmap(void* p, std::size_t n) { munmap(p, n); }
#endif

    std::size_t size_;
    std::size_t span_;
    unsigned char* base_;
    unsigned char* data_;
};

}  // namespace tervik_test

#endif
