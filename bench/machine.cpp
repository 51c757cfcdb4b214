/*
 * Describes the host through CPUID, the loader and the process code pages. Each function asks the
 * system afresh and keeps no state, so they can be called in any order.
 */
#include "machine.h"

#include <windows.h>
#include <cpuid.h>

#include <cstring>

namespace bench {

std::string processor_name()
{
    unsigned int words[12] = {};
    unsigned int highest = __get_cpuid_max(0x80000000, nullptr);
    // The name spans three leaves of 16 bytes; with the last one absent it can't be read whole.
    if (highest < 0x80000004) return "unknown processor";
    for (unsigned int leaf = 0; leaf < 3; ++leaf) {
        unsigned int* w = words + 4 * leaf;
        __get_cpuid(0x80000002 + leaf, &w[0], &w[1], &w[2], &w[3]);
    }
    char name[49] = {};
    std::memcpy(name, words, 48);
    std::string text = name;
    // Leading blanks are cut; a name of blanks alone is returned as it is.
    size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? text : text.substr(first);
}

std::string wine_version()
{
    using VersionFn = const char*(CDECL*)();
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    FARPROC address = ntdll ? GetProcAddress(ntdll, "wine_get_version") : nullptr;
    if (!address) return "";
    return reinterpret_cast<VersionFn>(reinterpret_cast<void (*)()>(address))();
}

bool cyrillic_code_pages() { return GetACP() == 1251 && GetOEMCP() == 866; }

}  // namespace bench
