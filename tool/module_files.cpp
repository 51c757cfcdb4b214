#include "module_files.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace tool {

std::string module_path(HMODULE module)
{
    char path[MAX_PATH] = "";
    const DWORD n = GetModuleFileNameA(module, path, sizeof path);
    return std::string(path, n < sizeof path ? n : 0);
}

std::string dll_beside_tool()
{
    std::string path = module_path(nullptr);
    return path.substr(0, path.find_last_of("\\/") + 1) + "tervik.dll";
}

namespace {

std::vector<char> version_info(const std::string& path)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    std::vector<char> data(size);
    if (size == 0 || !GetFileVersionInfoA(path.c_str(), 0, size, data.data())) data.clear();
    return data;
}

}  // namespace

std::string file_version(const std::string& path)
{
    std::vector<char> data = version_info(path);
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (data.empty() || !VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&info), &length) ||
        length < sizeof *info)
        return "";
    char text[32];
    std::snprintf(text, sizeof text, "%lu.%lu.%lu", static_cast<unsigned long>(HIWORD(info->dwFileVersionMS)),
                  static_cast<unsigned long>(LOWORD(info->dwFileVersionMS)),
                  static_cast<unsigned long>(HIWORD(info->dwFileVersionLS)));
    return text;
}

std::string version_string(const std::string& path, const char* key)
{
    std::vector<char> data = version_info(path);
    const std::string query = std::string("\\StringFileInfo\\040904B0\\") + key;
    char* value = nullptr;
    UINT length = 0;
    if (data.empty() || !VerQueryValueA(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) ||
        length == 0)
        return "";
    return std::string(value);
}

bool same_contents(const std::string& a, const std::string& b)
{
    std::FILE* fa = std::fopen(a.c_str(), "rb");
    std::FILE* fb = std::fopen(b.c_str(), "rb");
    bool same = fa && fb;
    while (same) {
        char block_a[1 << 14], block_b[1 << 14];
        const std::size_t na = std::fread(block_a, 1, sizeof block_a, fa);
        const std::size_t nb = std::fread(block_b, 1, sizeof block_b, fb);
        same = na == nb && std::memcmp(block_a, block_b, na) == 0 && !std::ferror(fa) && !std::ferror(fb);
        if (na == 0) break;
    }
    if (fa) std::fclose(fa);
    if (fb) std::fclose(fb);
    return same;
}

}  // namespace tool
