// Input and output of the filter subcommands: standard streams or files,
// read in bounded blocks, and an output file that appears only complete.
#ifndef TERVIK_TOOL_STREAM_H
#define TERVIK_TOOL_STREAM_H

#include <cstddef>
#include <cstdio>
#include <string>

namespace cli {

// Standard input, or the named file; binary.
class Input {
public:
    Input() = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    ~Input();

    // Opens `path` ("" or "-" for standard input); false with `error` set on failure.
    bool open(const std::string& path, std::string& error);

    // Reads up to `capacity` bytes; 0 at the end.  False on a read error.
    bool read(char* buffer, std::size_t capacity, std::size_t& got);

    // Reads everything that is left.
    bool read_all(std::string& out);

    const std::string& name() const { return name_; }
    // The size of a regular file, or -1 (standard input, a pipe).
    long long size() const { return size_; }

private:
    std::FILE* file_ = nullptr;
    bool owned_ = false;
    std::string name_ = "standard input";
    long long size_ = -1;
};

// Standard output, or a named file that is written to a temporary file beside
// it and renamed over it only by commit(): a failed run leaves no half-written
// file behind.
class Output {
public:
    Output() = default;
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output();  // discards an uncommitted temporary

    bool open(const std::string& path, std::string& error);
    bool write(const char* data, std::size_t n);
    bool write(const std::string& s) { return write(s.data(), s.size()); }
    // Flushes, closes and renames into place; false with `error` set on failure.
    bool commit(std::string& error);

    const std::string& name() const { return name_; }

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    std::string temporary_;
    std::string name_ = "standard output";
};

// Progress of long work on standard error, only when it is a terminal.
class Progress {
public:
    Progress(const char* what, long long total);  // total < 0: unknown
    ~Progress();
    void advance(long long bytes);

private:
    const char* what_;
    long long total_;
    long long done_ = 0;
    long long shown_ = 0;
    bool enabled_;
};

// The block size of the streaming filters: bounded memory whatever the input.
constexpr std::size_t kBlockSize = 1 << 20;

}  // namespace cli

#endif
