#include "host_path.h"

#include <windows.h>

#include <vector>

#include "text.h"
#include "wine_host.h"

namespace tool {

namespace {

bool is_separator(wchar_t c) { return c == L'/' || c == L'\\'; }

// A drive letter, a UNC or device path, or a path from the root of the
// current drive: the user wrote it for Windows.
bool windows_form(const std::wstring& path)
{
    const bool drive = path.size() >= 2 && path[1] == L':' &&
                       ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
    return drive || path[0] == L'\\';
}

// Appends the names of `path` to `names`, with "." dropped and ".." taking
// the name before it away, as the system does with the names of any
// ordinary path (the `\\?\` form takes them literally).
void add_names(const std::wstring& path, std::vector<std::wstring>& names)
{
    std::size_t at = 0;
    while (at < path.size()) {
        std::size_t end = at;
        while (end < path.size() && !is_separator(path[end])) ++end;
        const std::wstring name = path.substr(at, end - at);
        if (name == L"..") {
            if (!names.empty()) names.pop_back();
        } else if (!name.empty() && name != L".") {
            names.push_back(name);
        }
        at = end + 1;
    }
}

std::wstring joined(std::wstring root, const std::vector<std::wstring>& names)
{
    for (std::size_t i = 0; i < names.size(); ++i) root += (i ? L"\\" : L"") + names[i];
    return root;
}

}  // namespace

std::wstring system_path(const std::string& path)
{
    const std::wstring wide = utf16(path);
    if (wide.empty() || !under_wine_on_linux() || windows_form(wide)) return wide;
    std::vector<std::wstring> names;
    // An absolute Linux path names the Linux file whatever the drives
    // are: Wine's own `\\?\unix\` form.
    if (is_separator(wide[0])) {
        add_names(wide, names);
        return joined(L"\\\\?\\unix\\", names);
    }
    // A relative one goes from the current directory, which Wine holds in
    // Windows form (Z:\work\...).
    std::wstring current(GetCurrentDirectoryW(0, nullptr), L'\0');
    current.resize(GetCurrentDirectoryW(static_cast<DWORD>(current.size()), current.data()));
    if (current.size() < 3 || current[1] != L':' || !is_separator(current[2])) return wide;
    add_names(current.substr(3), names);
    add_names(wide, names);
    return joined(L"\\\\?\\" + current.substr(0, 2) + L"\\", names);
}

}  // namespace tool
