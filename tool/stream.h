// Input and output of the subcommands: standard streams or files named in
// UTF-8, read in bounded blocks.  "-", /dev/stdin, /dev/stdout, /dev/stderr
// and, under Wine, /dev/fd/N and /proc/self/fd/N name the tool's own
// streams (opened by name, those paths would reach the wine server's
// descriptors, not the tool's).  A regular output file is written to a
// temporary beside it and renamed over it only once complete, so that a
// failed or interrupted run leaves it as it was, and so that it may be the
// input itself; the file it replaces keeps its mode and owner, and through a
// link the link's target is replaced.  A file with other hard links is
// rewritten in place from the complete temporary, so that every name of it
// sees the output.  Any other output (a device such as /dev/null or NUL, a
// pipe) is written directly.
#ifndef TERVIK_TOOL_STREAM_H
#define TERVIK_TOOL_STREAM_H

#include <windows.h>

#include <cstddef>
#include <string>

namespace tool {

// Standard input, or the named file.
class Input {
public:
    Input() = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    ~Input();

    // Opens `path` ("" or "-" for standard input); false with `error` set.
    bool open(const std::string& path, std::string& error);

    // Closes a named file before an output is renamed over it.
    void close();

    // Reads up to `capacity` bytes; `got` is 0 at the end.  False with
    // `error` set on a read error.
    bool read(char* buffer, std::size_t capacity, std::size_t& got, std::string& error);

    // Standard input, or the file name in quotes.
    const std::string& name() const { return name_; }
    // The size of a regular file, or -1 (standard input, a pipe).
    long long size() const { return size_; }
    // The open file, for a reader of its own (sort --merge).
    HANDLE handle() const { return file_; }

private:
    HANDLE file_ = INVALID_HANDLE_VALUE;
    bool owned_ = false;
    std::string name_ = "standard input";
    long long size_ = -1;
};

class Output {
public:
    Output() = default;
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output();  // an uncommitted temporary is removed

    // Opens `path` ("" or "-" for standard output); false with `error` set.
    bool open(const std::string& path, std::string& error);
    // False with `error` set ("cannot write 'x': disk full").
    bool write(const char* data, std::size_t n, std::string& error);
    bool write(const std::string& s, std::string& error) { return write(s.data(), s.size(), error); }
    // Completes the output: renames the temporary into place.
    bool commit(std::string& error);
    // True when the output is a file written through a temporary.
    bool is_file() const { return !temporary_.empty(); }

private:
    std::string failure(const std::string& reason) const { return "cannot write " + name_ + ": " + reason; }
    // Gives the temporary the mode and owner of the file it replaces.
    void keep_mode(HANDLE temporary) const;
    // Copies the complete temporary over the file itself, for a file with
    // other links; on a failure the temporary is kept and named.
    bool rewrite_in_place(HANDLE temporary, const std::string& temporary_name, std::string& error);

    HANDLE file_ = INVALID_HANDLE_VALUE;
    bool owned_ = false;
    std::string path_;
    std::string temporary_;
    bool replaces_ = false;  // path_ held a file when the output was opened
    bool linked_ = false;    // and that file has other hard links
    std::string name_ = "standard output";
};

// The temporary name beside `path` for output that is renamed over it.
std::string temporary_beside(const std::string& path);

// Progress of long work on standard error, only when it is a terminal.
class Progress {
public:
    Progress(const char* what, long long total);  // total < 0: unknown
    ~Progress();
    void advance(long long bytes);
    // Starts counting again under a new heading.
    void restart(const char* what, long long total);

private:
    const char* what_;
    long long total_;
    long long done_ = 0;
    long long shown_ = 0;
    bool enabled_;
};

// The block size of the streaming filters: bounded memory whatever the input.
constexpr std::size_t kBlockSize = 1 << 20;

}  // namespace tool

#endif
