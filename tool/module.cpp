#include "module.h"

#include "pe_image.h"
#include "text.h"

namespace tool {

namespace {

Exports exports;
HMODULE module = nullptr;

// Adds an absent name to `missing` instead of stopping, so that one error can list them all.
template <typename Function>
bool resolve(HMODULE m, const char* name, Function& slot, std::string& missing)
{
    slot = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(m, name)));
    if (!slot) missing += missing.empty() ? name : std::string(", ") + name;
    return slot != nullptr;
}

}  // namespace

std::uint16_t own_machine()
{
#ifdef _WIN64
    return pe::kMachineAmd64;
#else
    return pe::kMachineI386;
#endif
}

std::string tool_directory()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A path that does not fit is cut and the buffer's size returned, so only a smaller count
        // is complete; otherwise 260 grows to 520, and so on.
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::string utf8 = tool::utf8(path);
    // Keeps the trailing separator, so callers append a name directly. Without a separator, npos +
    // 1 wraps to 0 and the result is empty.
    return utf8.substr(0, utf8.find_last_of("\\/") + 1);
}

std::string dll_for(std::uint16_t machine)
{
    if (machine == own_machine()) return tool_directory() + "tervik.dll";
    const std::wstring beside = utf16(tool_directory() + "..\\" + pe::machine_name(machine) + "\\tervik.dll");
    std::wstring full(MAX_PATH, L'\0');
    DWORD n = GetFullPathNameW(beside.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    // When the buffer is short, the result counts the terminating zero: a path of 300 characters
    // returns 301, and the second call then returns 300.
    if (n >= full.size()) {
        full.resize(n);
        n = GetFullPathNameW(beside.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    if (n == 0 || n >= full.size()) return utf8(beside);
    full.resize(n);
    return utf8(full);
}

bool load_module(std::string& error)
{
    if (module) return true;
    const std::string path = dll_for(own_machine());
    HMODULE m = LoadLibraryExW(utf16(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!m) {
        error = "cannot load " + quoted(path) + ": " + last_reason() + " (see tervik check)";
        return false;
    }
    Exports e{};
    std::string missing;
#define TOOL_RESOLVE(name, ordinal, parameters) resolve(m, #name, e.name, missing);
    TERVIK_EXPORTS(TOOL_RESOLVE)
#undef TOOL_RESOLVE
    if (!missing.empty()) {
        FreeLibrary(m);
        error = quoted(path) + " lacks " + missing + " (see tervik check)";
        return false;
    }
    exports = e;
    module = m;
    return true;
}

const Exports& dll() { return exports; }

HMODULE loaded_module() { return module; }

}  // namespace tool
