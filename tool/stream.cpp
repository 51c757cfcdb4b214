#include "stream.h"

#include <io.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "closed_pipe.h"
#include "host_path.h"
#include "temporary.h"
#include "text.h"
#include "unstoppable.h"
#include "wine_host.h"

namespace tool {

namespace {

bool is_directory(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(system_path(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The number N of a descriptor that `path` names as /dev/fd/N or
// /proc/self/fd/N, or -1.
int descriptor_named(const std::string& path)
{
    for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        const std::size_t n = std::strlen(prefix);
        // At most six digits are taken, so the largest value, 999999, cannot overflow the int.
        if (path.compare(0, n, prefix) != 0 || path.size() == n || path.size() > n + 6) continue;
        int fd = 0;
        for (std::size_t i = n; i < path.size(); ++i) {
            if (path[i] < '0' || path[i] > '9') return -1;
            fd = fd * 10 + (path[i] - '0');
        }
        return fd;
    }
    return -1;
}

// The standard stream or the handed-over descriptor that `path` names, or
// null for a file.  Under Wine the wine server opens every file, so a name
// of this process's own descriptors would reach the server's instead: those
// names are taken here.  "" and "-" are the standard stream itself.
HANDLE stream_named(const std::string& path, DWORD input_or_output, std::string& error)
{
    const bool input = input_or_output == STD_INPUT_HANDLE;
    if (path.empty() || path == "-") return GetStdHandle(input_or_output);
    if (input && path == "/dev/stdin") return GetStdHandle(STD_INPUT_HANDLE);
    if (!input && path == "/dev/stdout") return GetStdHandle(STD_OUTPUT_HANDLE);
    if (!input && path == "/dev/stderr") return GetStdHandle(STD_ERROR_HANDLE);
    const int fd = descriptor_named(path);
    // Outside Wine on Linux such a name goes on as an ordinary file path.
    if (fd < 0 || !under_wine_on_linux()) return nullptr;
    // Numbers 0 to 2 in their usual direction give the standard handles themselves, which the open
    // methods recognise by comparison and do not close.
    if (fd == 0 && input) return GetStdHandle(STD_INPUT_HANDLE);
    if (fd == 1 && !input) return GetStdHandle(STD_OUTPUT_HANDLE);
    if (fd == 2 && !input) return GetStdHandle(STD_ERROR_HANDLE);
    HANDLE handle = unix_descriptor(fd, input ? GENERIC_READ : GENERIC_WRITE);
    // INVALID_HANDLE_VALUE is not null, so a caller can tell a failed descriptor from a path that
    // names a file.
    if (handle == INVALID_HANDLE_VALUE) {
        error = std::string(input ? "cannot read " : "cannot write ") + quoted(path) + ": no such open descriptor";
        return INVALID_HANDLE_VALUE;
    }
    return handle;
}

// The path of the file that `file` is, links followed, or "" when the
// system cannot say.
std::string final_path(HANDLE file)
{
    std::wstring path(MAX_PATH, L'\0');
    DWORD n = GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
    // When the buffer is too small the call returns the size needed, with the terminating zero; on
    // success it returns the length without it. So n below the buffer's size means the path
    // fitted.
    if (n >= path.size()) {
        path.resize(n);
        n = GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
    }
    if (n == 0 || n >= path.size()) return "";
    path.resize(n);
    return utf8(path);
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
    if (HANDLE stream = stream_named(path, STD_INPUT_HANDLE, error)) {
        if (stream == INVALID_HANDLE_VALUE) return false;
        file_ = stream;
        owned_ = stream != GetStdHandle(STD_INPUT_HANDLE);
        if (owned_) name_ = quoted(path);
        return true;
    }
    name_ = quoted(path);
    if (is_directory(path)) {
        error = "cannot read " + name_ + ": is a directory";
        return false;
    }
    // Shared for deletion too, so that an output renamed over it can replace it.
    file_ = CreateFileW(system_path(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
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
    // A file with a known size is read until the buffer is full or the file ends, so a short
    // result means the end. With no known size, a short result may be followed by more, and only
    // got == 0 marks the end.
    while (got < capacity) {
        DWORD n = 0;
        // ReadFile counts in a DWORD, so a request is capped at 1 GiB: a capacity of 2.5 GiB takes
        // reads of 1, 1 and 0.5 GiB.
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
    // A temporary must leave the interrupt handler's table before its handle is closed, so it goes
    // through close_temporary. After a commit temporary_ is empty and owned_ false, and nothing is
    // closed twice.
    if (!temporary_.empty()) close_temporary(file_);
    else if (owned_) CloseHandle(file_);
}

std::string temporary_beside(const std::string& path)
{
    const std::string suffix = ".tervik-" + std::to_string(GetCurrentProcessId()) + ".tmp";
    // Where the name and suffix would pass the 255 bytes a file name may
    // have, the temporary takes the directory's name alone.
    const std::size_t leaf = path.find_last_of("/\\") + 1;
    // With process 1234 the suffix has 16 bytes: a name of 239 bytes still takes it (255), while
    // one of 240 gives way to "tervik-1234.tmp" in the same directory. Without a separator, npos +
    // 1 wraps to 0 and the whole path is the name.
    if (path.size() - leaf + suffix.size() > 255) return path.substr(0, leaf) + suffix.substr(1);
    return path + suffix;
}

void Output::keep_mode(HANDLE temporary) const
{
    HANDLE replaced = CreateFileW(system_path(path_).c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                  nullptr);
    if (replaced == INVALID_HANDLE_VALUE) return;
    copy_unix_mode(replaced, temporary);
    CloseHandle(replaced);
}

bool Output::open(const std::string& path, std::string& error)
{
    if (HANDLE stream = stream_named(path, STD_OUTPUT_HANDLE, error)) {
        if (stream == INVALID_HANDLE_VALUE) return false;
        file_ = stream;
        owned_ = stream != GetStdHandle(STD_OUTPUT_HANDLE) && stream != GetStdHandle(STD_ERROR_HANDLE);
        if (stream == GetStdHandle(STD_ERROR_HANDLE)) name_ = "standard error";
        if (owned_) name_ = quoted(path);
        return true;
    }
    path_ = path;
    name_ = quoted(path);
    if (is_directory(path)) {
        error = failure("is a directory");
        return false;
    }
    const std::wstring wide = system_path(path);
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
        // Written through a link, the output replaces the link's target.
        const std::string target = final_path(existing);
        if (!target.empty()) path_ = target;
        BY_HANDLE_FILE_INFORMATION info{};
        linked_ = GetFileInformationByHandle(existing, &info) && info.nNumberOfLinks > 1;
        CloseHandle(existing);
        replaces_ = true;
    }
    temporary_ = temporary_beside(path_);
    std::string why;
    file_ = create_output_temporary(temporary_, why);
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
            const DWORD code = GetLastError();
            note_closed_pipe(code);
            error = failure(reason(code));
            return false;
        }
        data += written;
        n -= written;
    }
    return true;
}

bool Output::rewrite_in_place(HANDLE temporary, const std::string& temporary_name, std::string& error)
{
    // The temporary is kept from here on: were the run killed while the
    // file is half rewritten, the whole output would still be there.  An
    // interruption waits for the end of the copy.
    Unstoppable copying;
    std::string why;
    if (!keep_temporary(temporary, why)) return error = failure(why), false;
    HANDLE source = CreateFileW(system_path(temporary_name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    HANDLE target = CreateFileW(system_path(path_).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    bool ok = source != INVALID_HANDLE_VALUE && target != INVALID_HANDLE_VALUE;
    std::vector<char> block(ok ? kBlockSize : 0);
    for (DWORD got = 1; ok && got > 0;) {
        DWORD written = 0;
        ok = ReadFile(source, block.data(), kBlockSize, &got, nullptr) &&
             (got == 0 || (WriteFile(target, block.data(), got, &written, nullptr) && written == got));
    }
    ok = ok && SetEndOfFile(target);
    if (!ok) why = last_reason();
    for (HANDLE file : {source, target})
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (ok) return DeleteFileW(system_path(temporary_name).c_str()), true;
    error = failure(why) + "; the whole output is in " + quoted(temporary_name);
    return false;
}

bool Output::commit(std::string& error)
{
    if (temporary_.empty()) return true;
    std::string why;
    HANDLE file = file_;
    file_ = INVALID_HANDLE_VALUE;
    const std::string temporary = temporary_;
    temporary_.clear();
    // A file with other names is written where it is, now that the output
    // is complete: a rename would leave those names with the old text.
    if (linked_) return rewrite_in_place(file, temporary, error);
    if (replaces_) keep_mode(file);
    // Once kept, the temporary is no longer removed at the end: an
    // interruption waits until it has become the output.
    Unstoppable renaming;
    if (!keep_temporary(file, why)) {
        error = failure(why);
        return false;
    }
    if (!MoveFileExW(system_path(temporary).c_str(), system_path(path_).c_str(), MOVEFILE_REPLACE_EXISTING)) {
        error = failure(last_reason());
        DeleteFileW(system_path(temporary).c_str());
        return false;
    }
    return true;
}

// The heading is kept as a pointer, so its text must outlive the object or the next restart.
Progress::Progress(const char* what, long long total)
    : what_(what), total_(total), enabled_(_isatty(_fileno(stderr)) != 0)
{
}

namespace {

// The progress line goes out in one write: Wine wraps every write to a
// terminal in escapes that hide and show the cursor, and the C library
// writes unbuffered standard error piece by piece.
void write_progress(const char* text)
{
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
}

}  // namespace

Progress::~Progress()
{
    if (enabled_ && shown_ > 0) write_progress("\r                                                            \r");
    if (enabled_) show_progress(false);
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
    show_progress(true);
    char line[96];
    if (total_ > 0)
        std::snprintf(line, sizeof line, "\rtervik: %s %lld%%", what_, done_ * 100 / total_);
    else
        std::snprintf(line, sizeof line, "\rtervik: %s %lld MiB", what_, done_ >> 20);
    write_progress(line);
}

}  // namespace tool
