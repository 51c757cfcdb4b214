#include "sort_runs.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "temporary.h"
#include "text.h"

namespace tool {

namespace {

// Runs merged at once; more are merged in passes, consecutive runs together.
constexpr std::size_t kFanIn = 32;

// Gathers output into blocks of kBlockSize; a line longer than that
// goes out from where it is, uncopied.  A short line (most of them) is
// copied as one 16-byte piece where its text lies within a page: a sort
// writes tens of millions of lines, and a call of memcpy for each was a
// tenth of the time of the 32-bit tool's runs.
template <typename Flush>
class Blocks {
public:
    Blocks(Flush flush, char line_end) : flush_(flush), line_end_(line_end), block_(new char[kRoom]) {}
    bool add(const LineText& line, bool crlf, std::string& error)
    {
        if (line.length >= kBlockSize) {
            if (!drain(error) || !flush_(line.data, line.length, error)) return false;
        } else {
            if (size_ + line.length + 2 > kBlockSize && !drain(error)) return false;
            copy(line);
        }
        if (crlf) block_[size_++] = '\r';
        block_[size_++] = line_end_;
        return true;
    }
    bool drain(std::string& error)
    {
        const bool ok = size_ == 0 || flush_(block_.get(), size_, error);
        size_ = 0;
        return ok;
    }

private:
    static constexpr std::size_t kPiece = 16;
    static constexpr std::size_t kRoom = kBlockSize + kPiece;  // a block, and a piece copied at its end

    void copy(const LineText& line)
    {
        char* to = block_.get() + size_;
        const std::uintptr_t in_page = 4096 - (reinterpret_cast<std::uintptr_t>(line.data) & 4095);
        if (line.length <= kPiece && in_page >= kPiece) {
            // The bytes past the line are read within its page, and written
            // where the next line or the room's end goes.
            std::memcpy(to, line.data, kPiece);
        } else {
            std::memcpy(to, line.data, line.length);
        }
        size_ += line.length;
    }

    Flush flush_;
    char line_end_;
    std::unique_ptr<char[]> block_;
    std::size_t size_ = 0;
};

template <typename Flush>
Blocks<Flush> blocks(Flush flush, char line_end)
{
    return Blocks<Flush>(flush, line_end);
}

bool write_file(const RunFile& run, const char* data, std::size_t size, std::string& error)
{
    std::size_t done = 0;
    while (done < size) {
        DWORD written = 0;
        const DWORD ask = static_cast<DWORD>(size - done < (1u << 30) ? size - done : (1u << 30));
        if (!WriteFile(run.file, data + done, ask, &written, nullptr) ||
            written == 0) {
            error = "cannot write a temporary file in " + quoted(run.directory) + ": " + last_reason();
            return false;
        }
        done += written;
    }
    return true;
}

template <typename Flush>
bool write_all(const Line* lines, std::size_t count, const SortOptions& options, Flush flush, std::string& error)
{
    auto out = blocks(flush, options.line_end);
    const Line* kept = nullptr;  // the last line written, for --unique
    for (const Line* line = lines; line < lines + count; ++line) {
        if (options.unique && kept && options.order.equal(kept->view(), line->view())) continue;
        if (!out.add(line->view(), line->crlf, error)) return false;
        kept = line;
    }
    return out.drain(error);
}

// Reads the lines of a run file (or of an input of --merge) back, a buffer
// at a time; each line's end becomes the zero byte that ends its text.  A
// last line without a line end, which only an input has, gets the line end
// of the line before it.
class RunReader {
public:
    RunReader(const RunFile& run, std::size_t buffer, char line_end) : run_(run), buffer_(buffer), line_end_(line_end) {}

    // The next line in `line` (valid until the next call); false at the end
    // or on an error (`error` set then).
    bool next(LineText& line, bool& crlf, std::string& error)
    {
        for (;;) {
            char* start = data_.data() + pos_;
            char* newline = static_cast<char*>(std::memchr(start, line_end_, data_.size() - pos_));
            if (newline) {
                crlf = line_end_ == '\n' && newline > start && newline[-1] == '\r';
                char* end = newline - (crlf ? 1 : 0);
                *end = '\0';
                line = {start, static_cast<std::size_t>(end - start)};
                pos_ = static_cast<std::size_t>(newline - data_.data()) + 1;
                last_crlf_ = crlf;
                return true;
            }
            if (!refill(error)) return false;
        }
    }

private:
    bool refill(std::string& error)
    {
        data_.erase(0, pos_);
        pos_ = 0;
        const std::size_t kept = data_.size();
        const std::size_t room = std::max(buffer_, kept + kept / 2 + 1);  // a line longer than the buffer grows it
        data_.resize(room);
        DWORD got = 0;
        if (!ReadFile(run_.file, data_.data() + kept, static_cast<DWORD>(room - kept), &got, nullptr)) {
            const DWORD code = GetLastError();
            data_.resize(kept);
            if (run_.input && (code == ERROR_BROKEN_PIPE || code == ERROR_HANDLE_EOF)) return end_of_input();
            error = "cannot read " + described() + ": " + reason(code);
            return false;
        }
        data_.resize(kept + got);
        return got > 0 || end_of_input();
    }

    // At the end: a last line without its end gets one.
    bool end_of_input()
    {
        if (data_.empty()) return false;
        if (last_crlf_) data_ += '\r';
        data_ += line_end_;
        return true;
    }

    std::string described() const
    {
        return run_.input ? run_.directory : "a temporary file in " + quoted(run_.directory);
    }

    RunFile run_;
    std::size_t buffer_;
    char line_end_;
    std::string data_;
    std::size_t pos_ = 0;
    bool last_crlf_ = false;
};

// Merges `runs` into `out.add(line, crlf, error)`; false with `error` set.
// A tree of winners: node n, from 1 up, holds the run whose line comes first
// among the runs below it, leaves + i is run i, and of equal lines the left
// one (the earlier run) wins.  Each line costs log2(runs) comparisons.
template <typename Out>
bool merge(std::vector<RunFile>& runs, const SortOptions& options, Out& out, std::string& error)
{
    constexpr std::uint32_t kNone = UINT32_MAX;
    const std::size_t buffer = std::clamp<std::size_t>(options.memory / (runs.size() + 1), 64u << 10, 4u << 20);
    struct Head {
        RunReader reader;
        LineText line;
        std::uint64_t key;  // the line's abbreviated key
        bool crlf;
        bool live;
    };
    const LineOrder& order = options.order;
    auto next = [&](Head& h) {
        h.live = h.reader.next(h.line, h.crlf, error);
        if (h.live) h.key = order.abbreviated(h.line);
        return h.live || error.empty();
    };
    std::vector<Head> heads;
    heads.reserve(runs.size());  // each line points into its reader's buffer
    for (const RunFile& run : runs) {
        LARGE_INTEGER zero{};
        if (!run.input) SetFilePointerEx(run.file, zero, nullptr, FILE_BEGIN);
        heads.push_back({RunReader(run, buffer, options.line_end), {}, 0, false, false});
        if (!next(heads.back())) return false;
    }
    std::size_t leaves = 1;
    while (leaves < heads.size()) leaves *= 2;
    std::vector<std::uint32_t> tree(2 * leaves, kNone);
    for (std::size_t i = 0; i < heads.size(); ++i) tree[leaves + i] = static_cast<std::uint32_t>(i);
    std::string kept;  // the last line written, for --unique
    bool any = false;
    auto first = [&](std::uint32_t left, std::uint32_t right) {
        if (left == kNone || !heads[left].live) return right;
        if (right == kNone || !heads[right].live) return left;
        const Head &l = heads[left], &r = heads[right];
        return order.less(r.line, r.key, l.line, l.key) ? right : left;
    };
    for (std::size_t n = leaves - 1; n >= 1; --n) tree[n] = first(tree[2 * n], tree[2 * n + 1]);
    for (;;) {
        const std::uint32_t w = tree[1];
        if (w == kNone || !heads[w].live) return true;
        Head& h = heads[w];
        if (!options.unique || !any || !order.equal({kept.c_str(), kept.size()}, h.line)) {
            if (!out.add(h.line, h.crlf, error)) return false;
            if (options.unique) kept.assign(h.line.data, h.line.length);
            any = true;
        }
        // The line's bytes stay valid until its reader moves on.
        if (!next(h)) return false;
        for (std::size_t n = (leaves + w) / 2; n >= 1; n /= 2) tree[n] = first(tree[2 * n], tree[2 * n + 1]);
    }
}

}  // namespace

bool write_lines(const Line* lines, std::size_t count, const SortOptions& options, Output& out,
                 std::string& error)
{
    return write_all(
        lines, count, options, [&](const char* data, std::size_t n, std::string& e) { return out.write(data, n, e); }, error);
}

bool write_lines(const Line* lines, std::size_t count, const SortOptions& options, RunFile& run, std::string& error)
{
    return write_all(
        lines, count, options, [&](const char* data, std::size_t n, std::string& e) { return write_file(run, data, n, e); },
        error);
}

bool create_run_file(const std::string& directory, RunFile& run, std::string& error)
{
    static unsigned serial = 0;
    const char last = directory.empty() ? '\\' : directory.back();
    const std::string dir = directory + (last == '\\' || last == '/' ? "" : "\\");
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path =
            dir + "tervik-sort-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(serial++) + ".tmp";
        std::string why;
        run.file = create_temporary(path, why);
        run.directory = directory;
        if (run.file != INVALID_HANDLE_VALUE) return true;
        if (GetLastError() != ERROR_FILE_EXISTS) {
            error = "cannot create a temporary file in " + quoted(directory) + ": " + why;
            return false;
        }
    }
    error = "cannot create a temporary file in " + quoted(directory) + ": too many exist";
    return false;
}

void close_run_file(RunFile& run)
{
    if (run.input) return;  // its Input closes it
    if (run.file != INVALID_HANDLE_VALUE) close_temporary(run.file);
    run.file = INVALID_HANDLE_VALUE;
}

bool merge_runs(std::vector<RunFile>& runs, const SortOptions& options, Output& out, Progress& progress,
                std::string& error)
{
    // Passes over groups of kFanIn consecutive runs until one pass is left.
    while (runs.size() > kFanIn) {
        std::vector<RunFile> merged;
        for (std::size_t first = 0; first < runs.size(); first += kFanIn) {
            std::vector<RunFile> group(runs.begin() + static_cast<std::ptrdiff_t>(first),
                                       runs.begin() + static_cast<std::ptrdiff_t>(std::min(first + kFanIn, runs.size())));
            RunFile target{};
            if (!create_run_file(options.temporaries, target, error)) return false;
            merged.push_back(target);
            auto to_file = blocks([&](const char* data, std::size_t n, std::string& e) { return write_file(target, data, n, e); },
                                  options.line_end);
            if (!merge(group, options, to_file, error) || !to_file.drain(error)) return false;
            for (RunFile& r : group) close_run_file(r);
        }
        runs = merged;
    }
    auto to_output = blocks(
        [&](const char* data, std::size_t n, std::string& e) {
            progress.advance(static_cast<long long>(n));
            return out.write(data, n, e);
        },
        options.line_end);
    const bool ok = merge(runs, options, to_output, error) && to_output.drain(error);
    for (RunFile& r : runs) close_run_file(r);
    return ok;
}

}  // namespace tool
