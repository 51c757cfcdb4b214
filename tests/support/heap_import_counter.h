// Counts the heap storage a loaded module takes and gives back: its import
// address table entries for HeapAlloc and HeapFree are pointed at counting
// wrappers in the test program, which outlive the module's unload.  Windows
// tests only.
#ifndef TERVIK_HEAP_IMPORT_COUNTER_H
#define TERVIK_HEAP_IMPORT_COUNTER_H

#include <windows.h>

#include <string>
#include <vector>

#include "pe_image.h"

namespace tervik_test {

class HeapImportCounter {
public:
    // Patches `module`'s imports; true when both entries were found.
    static bool patch(HMODULE module)
    {
        const pe::Image image = pe::Image::loaded(module);
        std::vector<pe::ImportedModule> modules;
        std::string error;
        if (!image.imports(modules, error)) return false;
        auto* base = reinterpret_cast<unsigned char*>(module);
        int found = 0;
        for (const auto& m : modules) {
            for (const auto& f : m.functions) {
                void* slot = base + f.slot_rva;
                if (f.name == "HeapAlloc") found += redirect(slot, &counting_alloc);
                if (f.name == "HeapFree") found += redirect(slot, &counting_free);
            }
        }
        return found == 2;
    }

    static void reset()
    {
        allocations_ = 0;
        releases_ = 0;
        allocated_sum_ = 0;
        released_sum_ = 0;
    }
    static long allocations() { return allocations_; }
    static long releases() { return releases_; }
    // True when every block given back is one that was taken (by the sums of
    // their addresses) and as many were given back as taken.
    static bool all_given_back() { return allocations_ == releases_ && allocated_sum_ == released_sum_; }

private:
    // Points one import address table entry (a pointer wide) at `wrapper`.
    template <typename Function>
    static int redirect(void* slot, Function* wrapper)
    {
        DWORD old = 0;
        VirtualProtect(slot, sizeof(void*), PAGE_READWRITE, &old);
        *static_cast<Function**>(slot) = wrapper;
        VirtualProtect(slot, sizeof(void*), old, &old);
        return 1;
    }

    static LPVOID WINAPI counting_alloc(HANDLE heap, DWORD flags, SIZE_T bytes)
    {
        LPVOID block = HeapAlloc(heap, flags, bytes);
        if (block) {
            InterlockedIncrement(&allocations_);
            InterlockedExchangeAdd(&allocated_sum_, static_cast<LONG>(reinterpret_cast<ULONG_PTR>(block)));
        }
        return block;
    }

    static BOOL WINAPI counting_free(HANDLE heap, DWORD flags, LPVOID block)
    {
        if (block) {
            InterlockedIncrement(&releases_);
            InterlockedExchangeAdd(&released_sum_, static_cast<LONG>(reinterpret_cast<ULONG_PTR>(block)));
        }
        return HeapFree(heap, flags, block);
    }

    static inline volatile LONG allocations_ = 0;
    static inline volatile LONG releases_ = 0;
    static inline volatile LONG allocated_sum_ = 0;
    static inline volatile LONG released_sum_ = 0;
};

}  // namespace tervik_test

#endif
