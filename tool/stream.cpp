#include "stream.h"

#include <io.h>

#include <cstdio>

#include "temporary.h"
#include "text.h"

namespace cli {

namespace {

bool is_directory(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(utf16(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The standard stream that `path` names, or null.
HANDLE standard_stream(const std::string& path, DWORD input_or_output)
{
    if (path.empty() || path == "-") return GetStdHandle(input_or_output);
    if (input_or_output == STD_INPUT_HANDLE && path == "/dev/stdin") return GetStdHandle(STD_INPUT_HANDLE);
    if (input_or_output == STD_OUTPUT_HANDLE && path == "/dev/stdout") return GetStdHandle(STD_OUTPUT_HANDLE);
    if (input_or_output == STD_OUTPUT_HANDLE && path == "/dev/stderr") return GetStdHandle(STD_ERROR_HANDLE);
    return nullptr;
}

}  // namespace

Input::~Input() { close(); }

void Input::close()
{
    if (owned_) CloseHandle(file_);
    owned_ = false;
    file_ = INVALID_HANDLE_VALUE;
}

bool Input::open(const std::string& path, std::string& error)
{
    if (HANDLE stream = standard_stream(path, STD_INPUT_HANDLE)) {
        file_ = stream;
        return true;
    }
    name_ = quoted(path);
    if (is_directory(path)) {
        error = "cannot read " + name_ + ": is a directory";
        return false;
    }
    // Shared for deletion too, so that an output renamed over it can replace it.
    file_ = CreateFileW(utf16(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file_ == INVALID_HANDLE_VALUE) {
        error = "cannot read " + name_ + ": " + last_reason();
        return false;
    }
    owned_ = true;
    LARGE_INTEGER size{};
    if (GetFileType(file_) == FILE_TYPE_DISK && GetFileSizeEx(file_, &size)) size_ = size.QuadPart;
    return true;
}

bool Input::read(char* buffer, std::size_t capacity, std::size_t& got, std::string& error)
{
    got = 0;
    while (got < capacity) {
        DWORD n = 0;
        const DWORD ask = static_cast<DWORD>(capacity - got < (1u << 30) ? capacity - got : (1u << 30));
        if (!ReadFile(file_, buffer + got, ask, &n, nullptr)) {
            const DWORD code = GetLastError();
            if (code == ERROR_BROKEN_PIPE || code == ERROR_HANDLE_EOF) break;  // the end of a pipe
            error = "cannot read " + name_ + ": " + reason(code);
            return false;
        }
        if (n == 0) break;
        got += n;
        if (size_ < 0) break;  // a pipe or console: pass on what has come
    }
    return true;
}

Output::~Output()
{
    if (!temporary_.empty()) close_temporary(file_);
    else if (owned_) CloseHandle(file_);
}

std::string temporary_beside(const std::string& path)
{
    return path + ".tervik-" + std::to_string(GetCurrentProcessId()) + ".tmp";
}

bool Output::open(const std::string& path, std::string& error)
{
    if (HANDLE stream = standard_stream(path, STD_OUTPUT_HANDLE)) {
        file_ = stream;
        if (stream == GetStdHandle(STD_ERROR_HANDLE)) name_ = "standard error";
        return true;
    }
    path_ = path;
    name_ = quoted(path);
    if (is_directory(path)) {
        error = failure("is a directory");
        return false;
    }
    const std::wstring wide = utf16(path);
    HANDLE existing = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
    if (existing == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (code != ERROR_FILE_NOT_FOUND) {
            error = failure(reason(code));
            return false;
        }
    } else if (GetFileType(existing) != FILE_TYPE_DISK) {
        file_ = existing;  // a device or a pipe: written as it is
        owned_ = true;
        return true;
    } else {
        CloseHandle(existing);
    }
    temporary_ = temporary_beside(path);
    std::string why;
    file_ = create_temporary(temporary_, why);
    if (file_ == INVALID_HANDLE_VALUE) {
        temporary_.clear();
        error = failure(why);
        return false;
    }
    return true;
}

bool Output::write(const char* data, std::size_t n, std::string& error)
{
    while (n > 0) {
        DWORD written = 0;
        const DWORD ask = static_cast<DWORD>(n < (1u << 30) ? n : (1u << 30));
        if (!WriteFile(file_, data, ask, &written, nullptr) || written == 0) {
            error = failure(last_reason());
            return false;
        }
        data += written;
        n -= written;
    }
    return true;
}

bool Output::commit(std::string& error)
{
    if (temporary_.empty()) return true;
    std::string why;
    HANDLE file = file_;
    file_ = INVALID_HANDLE_VALUE;
    const std::string temporary = temporary_;
    temporary_.clear();
    if (!keep_temporary(file, why)) {
        error = failure(why);
        return false;
    }
    if (!MoveFileExW(utf16(temporary).c_str(), utf16(path_).c_str(), MOVEFILE_REPLACE_EXISTING)) {
        error = failure(last_reason());
        DeleteFileW(utf16(temporary).c_str());
        return false;
    }
    return true;
}

Progress::Progress(const char* what, long long total)
    : what_(what), total_(total), enabled_(_isatty(_fileno(stderr)) != 0)
{
}

Progress::~Progress()
{
    if (enabled_ && shown_ > 0) std::fprintf(stderr, "\r%-60s\r", "");
}

void Progress::restart(const char* what, long long total)
{
    what_ = what;
    total_ = total;
    done_ = 0;
    shown_ = 0;
}

void Progress::advance(long long bytes)
{
    done_ += bytes;
    constexpr long long kStep = 64LL << 20;  // a line per 64 MiB
    if (!enabled_ || done_ - shown_ < kStep) return;
    shown_ = done_;
    if (total_ > 0)
        std::fprintf(stderr, "\r%s: %lld%%", what_, done_ * 100 / total_);
    else
        std::fprintf(stderr, "\r%s: %lld MiB", what_, done_ >> 20);
}

}  // namespace cli
