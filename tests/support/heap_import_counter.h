// Counts the heap storage a loaded module takes and gives back: its import
// address table entries for HeapAlloc and HeapFree are pointed at counting
// wrappers in the test program, which outlive the module's unload.  Windows
// tests only.
#ifndef TERVIK_HEAP_IMPORT_COUNTER_H
#define TERVIK_HEAP_IMPORT_COUNTER_H

#include <windows.h>

#include <cstring>

namespace tervik_test {

class HeapImportCounter {
public:
    // Patches `module`'s imports; true when both entries were found.
    static bool patch(HMODULE module)
    {
        auto* base = reinterpret_cast<unsigned char*>(module);
        auto* nt = reinterpret_cast<IMAGE_NT_HEADERS32*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
        const auto& entry = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        int found = 0;
        for (auto* desc = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + entry.VirtualAddress); desc->Name; ++desc) {
            auto* names = reinterpret_cast<IMAGE_THUNK_DATA32*>(base + desc->OriginalFirstThunk);
            auto* slots = reinterpret_cast<IMAGE_THUNK_DATA32*>(base + desc->FirstThunk);
            for (; names->u1.AddressOfData; ++names, ++slots) {
                if (IMAGE_SNAP_BY_ORDINAL32(names->u1.Ordinal)) continue;
                const char* name = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData)->Name;
                if (std::strcmp(name, "HeapAlloc") == 0) found += redirect(slots, &counting_alloc);
                if (std::strcmp(name, "HeapFree") == 0) found += redirect(slots, &counting_free);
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
    template <typename Function>
    static int redirect(IMAGE_THUNK_DATA32* slot, Function* wrapper)
    {
        DWORD old = 0;
        VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old);
        slot->u1.Function = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(wrapper));
        VirtualProtect(slot, sizeof *slot, old, &old);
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
