/*
 * Finds where a module lies on disk, and reads files and their version resources. Both version
 * queries load the resource afresh through version_info and answer with an empty string for
 * whatever is missing. read_file reports why it failed, and same_contents, built on it, drops that
 * reason.
 */
#include "module_files.h"

#include <cstdio>

#include "host_path.h"
#include "text.h"

namespace tool {

std::string module_path(HMODULE module)
{
    std::wstring path(MAX_PATH, L'\0');
    // A result as long as the buffer means the path was cut, so the buffer doubles, from 260 to
    // 520 to 1040 characters, until the path fits. A failed call returns 0 and so gives an empty
    // string.
    for (;;) {
        const DWORD n = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) return utf8(path.substr(0, n));
        path.resize(path.size() * 2);
    }
}

bool read_file(const std::string& path, std::size_t limit, std::vector<unsigned char>& bytes, std::string& error)
{
    bytes.clear();
    // Others may read, rename or delete the file meanwhile, but a program that has it open for
    // writing makes this open fail.
    HANDLE file = CreateFileW(system_path(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = last_reason();
        return false;
    }
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        error = "not a regular file";
        return false;
    }
    bool ok = true;
    unsigned char block[1 << 16];
    while (bytes.size() < limit) {
        DWORD got = 0;
        // The request never passes the limit: with 100000 bytes allowed, a full first block of
        // 65536 leaves 34464 to ask for.
        const DWORD ask = static_cast<DWORD>(limit - bytes.size() < sizeof block ? limit - bytes.size() : sizeof block);
        if (!ReadFile(file, block, ask, &got, nullptr)) {
            error = last_reason();
            ok = false;
            break;
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), block, block + got);
    }
    CloseHandle(file);
    return ok;
}

namespace {

std::vector<char> version_info(const std::string& path)
{
    const std::wstring wide = utf16(path);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(wide.c_str(), &ignored);
    std::vector<char> data(size);
    // An empty vector stands both for no resource and for a failed load.
    if (size == 0 || !GetFileVersionInfoW(wide.c_str(), 0, size, data.data())) data.clear();
    return data;
}

}  // namespace

std::string file_version(const std::string& path)
{
    std::vector<char> data = version_info(path);
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (data.empty() || !VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length) ||
        length < sizeof *info)
        return "";
    char text[32];
    // The words 0x00010002 and 0x00030004 give 1.2.3; the lowest part, 4, is left out.
    std::snprintf(text, sizeof text, "%lu.%lu.%lu", static_cast<unsigned long>(HIWORD(info->dwFileVersionMS)),
                  static_cast<unsigned long>(LOWORD(info->dwFileVersionMS)),
                  static_cast<unsigned long>(HIWORD(info->dwFileVersionLS)));
    return text;
}

std::string version_string(const std::string& path, const char* key)
{
    std::vector<char> data = version_info(path);
    const std::wstring query = L"\\StringFileInfo\\040904B0\\" + utf16(key);
    wchar_t* value = nullptr;
    UINT length = 0;
    if (data.empty() || !VerQueryValueW(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) ||
        length == 0)
        return "";
    // `value` points into `data`, so it is converted before `data` goes.
    return utf8(value);
}

bool same_contents(const std::string& a, const std::string& b)
{
    std::vector<unsigned char> bytes_a, bytes_b;
    std::string ignored;
    constexpr std::size_t kLimit = 64u << 20;  // far above any tervik.dll
    // A file that cannot be read counts as different.
    return read_file(a, kLimit, bytes_a, ignored) && read_file(b, kLimit, bytes_b, ignored) && bytes_a == bytes_b;
}

}  // namespace tool
