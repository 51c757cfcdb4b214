#include "module_files.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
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
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    if (!fa || !fb) return false;
    return std::equal(std::istreambuf_iterator<char>(fa), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(fb), std::istreambuf_iterator<char>());
}

}  // namespace tool
