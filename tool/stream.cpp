#include "stream.h"

#include "cli.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace cli {

Input::~Input()
{
    if (owned_ && file_) std::fclose(file_);
}

bool Input::open(const std::string& path, std::string& error)
{
    if (path.empty() || path == "-") {
        _setmode(_fileno(stdin), _O_BINARY);
        file_ = stdin;
        return true;
    }
    name_ = path;
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) {
        error = "cannot read '" + path + "': " + std::strerror(errno);
        return false;
    }
    owned_ = true;
    struct _stat64 st {};
    if (_fstat64(_fileno(file_), &st) == 0 && (st.st_mode & _S_IFREG)) size_ = st.st_size;
    return true;
}

bool Input::read(char* buffer, std::size_t capacity, std::size_t& got)
{
    got = std::fread(buffer, 1, capacity, file_);
    return !std::ferror(file_);
}

bool Input::read_all(std::string& out)
{
    char block[1 << 16];
    std::size_t got = 0;
    while (read(block, sizeof block, got) && got > 0) out.append(block, got);
    return !std::ferror(file_);
}

Output::~Output()
{
    if (!temporary_.empty()) {
        if (file_) std::fclose(file_);
        DeleteFileA(temporary_.c_str());
    }
}

bool Output::open(const std::string& path, std::string& error)
{
    if (path.empty() || path == "-") {
        _setmode(_fileno(stdout), _O_BINARY);
        file_ = stdout;
        return true;
    }
    path_ = name_ = path;
    temporary_ = temporary_beside(path);
    file_ = std::fopen(temporary_.c_str(), "wb");
    if (!file_) {
        error = "cannot write '" + path + "': " + std::strerror(errno);
        temporary_.clear();
        return false;
    }
    return true;
}

bool Output::write(const char* data, std::size_t n)
{
    return std::fwrite(data, 1, n, file_) == n;
}

bool Output::commit(std::string& error)
{
    if (temporary_.empty()) {
        if (std::fflush(file_) != 0) {
            error = "cannot write standard output";
            return false;
        }
        return true;
    }
    const bool written = std::fflush(file_) == 0 && !std::ferror(file_);
    std::fclose(file_);
    file_ = nullptr;
    if (!written || !MoveFileExA(temporary_.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        error = "cannot write '" + path_ + "'";
        return false;  // the destructor removes the temporary
    }
    temporary_.clear();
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
