#include "sort_runs.h"

#include <algorithm>
#include <cstring>
#include <queue>

#include "temporary.h"
#include "text.h"

namespace tool {

namespace {

// Runs merged at once; more are merged in passes, consecutive runs together.
constexpr std::size_t kFanIn = 32;

LineText text_of(const std::string& text, const Line& line)
{
    return {text.data() + line.start, line.length, line.has_zero};
}

const char* end_bytes(LineEnd end) { return end == LineEnd::CRLF ? "\r\n" : "\n"; }

// Gathers output into blocks of cli::kBlockSize.
template <typename Flush>
class Blocks {
public:
    explicit Blocks(Flush flush) : flush_(flush) { block_.reserve(cli::kBlockSize + 4096); }
    bool add(const char* data, std::size_t n, LineEnd end, std::string& error)
    {
        block_.append(data, n);
        block_ += end_bytes(end);
        if (block_.size() < cli::kBlockSize) return true;
        return drain(error);
    }
    bool drain(std::string& error)
    {
        const bool ok = block_.empty() || flush_(block_, error);
        block_.clear();
        return ok;
    }

private:
    Flush flush_;
    std::string block_;
};

bool write_file(HANDLE file, const std::string& data, std::string& error)
{
    std::size_t done = 0;
    while (done < data.size()) {
        DWORD written = 0;
        if (!WriteFile(file, data.data() + done, static_cast<DWORD>(data.size() - done), &written, nullptr) ||
            written == 0) {
            error = "cannot write a temporary file: " + cli::last_reason();
            return false;
        }
        done += written;
    }
    return true;
}

template <typename Flush>
bool write_lines(const Run& run, Flush flush, std::string& error)
{
    Blocks<Flush> blocks(flush);
    for (const Line& line : run.lines)
        if (!blocks.add(run.text.data() + line.start, line.length, line.end, error)) return false;
    return blocks.drain(error);
}

// Reads the lines of a run file back, a buffer at a time.
class RunReader {
public:
    RunReader(const RunFile& run, std::size_t buffer) : run_(run), buffer_(buffer) {}

    // The next line in `line` (valid until the next call); false at the end
    // or on an error (`error` set then).
    bool next(LineText& line, LineEnd& end, std::string& error)
    {
        for (;;) {
            const char* start = data_.data() + pos_;
            const char* newline = static_cast<const char*>(std::memchr(start, '\n', data_.size() - pos_));
            if (newline) {
                const bool crlf = newline > start && newline[-1] == '\r';
                const std::size_t length = static_cast<std::size_t>(newline - start) - (crlf ? 1 : 0);
                line = {start, length, std::memchr(start, 0, length) != nullptr};
                end = crlf ? LineEnd::CRLF : LineEnd::LF;
                pos_ = static_cast<std::size_t>(newline - data_.data()) + 1;
                return true;
            }
            if (!refill(error)) return false;
        }
    }

    HANDLE file() const { return run_.file; }

private:
    bool refill(std::string& error)
    {
        data_.erase(0, pos_);
        pos_ = 0;
        const std::size_t kept = data_.size();
        const std::size_t room = std::max(buffer_, kept * 2);  // a line longer than the buffer grows it
        data_.resize(room);
        DWORD got = 0;
        if (!ReadFile(run_.file, data_.data() + kept, static_cast<DWORD>(room - kept), &got, nullptr)) {
            error = "cannot read a temporary file: " + cli::last_reason();
            data_.resize(kept);
            return false;
        }
        data_.resize(kept + got);
        return got > 0;  // every line of a run ends with a line end
    }

    RunFile run_;
    std::size_t buffer_;
    std::string data_;
    std::size_t pos_ = 0;
};

struct Head {
    LineText line;
    LineEnd end;
    std::size_t run;
};

// Merges `runs` into `emit(line, end)`; false with `error` set.
template <typename Emit>
bool merge(std::vector<RunFile>& runs, const SortOptions& options, Emit emit, std::string& error)
{
    const std::size_t buffer = std::clamp<std::size_t>(options.memory / (runs.size() + 1), 64u << 10, 4u << 20);
    std::vector<RunReader> readers;
    for (const RunFile& run : runs) {
        LARGE_INTEGER zero{};
        SetFilePointerEx(run.file, zero, nullptr, FILE_BEGIN);
        readers.emplace_back(run, buffer);
    }
    const LineOrder& order = options.order;
    auto later = [&](const Head& a, const Head& b) {
        const int c = order.compare(a.line, b.line);
        return c == CSTR_GREATER_THAN || (c == CSTR_EQUAL && a.run > b.run);
    };
    std::priority_queue<Head, std::vector<Head>, decltype(later)> heads(later);
    for (std::size_t i = 0; i < readers.size(); ++i) {
        Head h{{}, LineEnd::LF, i};
        if (readers[i].next(h.line, h.end, error)) heads.push(h);
        else if (!error.empty()) return false;
    }
    std::string last;  // the last line written, for --unique
    bool any = false;
    while (!heads.empty()) {
        Head h = heads.top();
        heads.pop();
        const bool repeated = options.unique && any && order.equal({last.data(), last.size(), std::memchr(last.data(), 0, last.size()) != nullptr}, h.line);
        if (!repeated) {
            if (!emit(h.line, h.end, error)) return false;
            if (options.unique) last.assign(h.line.data, h.line.length);
            any = true;
        }
        // The popped line's bytes stay valid until its reader moves on.
        if (readers[h.run].next(h.line, h.end, error)) heads.push(h);
        else if (!error.empty()) return false;
    }
    return true;
}

}  // namespace

void Run::sort(const SortOptions& options)
{
    const LineOrder& order = options.order;
    std::stable_sort(lines.begin(), lines.end(),
                     [&](const Line& x, const Line& y) { return order.less(text_of(text, x), text_of(text, y)); });
    if (options.unique) {
        auto last = std::unique(lines.begin(), lines.end(), [&](const Line& x, const Line& y) {
            return order.equal(text_of(text, x), text_of(text, y));
        });
        lines.erase(last, lines.end());
    }
}

bool Run::write(cli::Output& out, std::string& error) const
{
    return write_lines(
        *this, [&](const std::string& block, std::string& e) { return out.write(block, e); }, error);
}

bool Run::write(HANDLE file, std::string& error) const
{
    return write_lines(
        *this, [&](const std::string& block, std::string& e) { return write_file(file, block, e); },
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
        run.file = cli::create_temporary(path, why);
        run.size = 0;
        if (run.file != INVALID_HANDLE_VALUE) return true;
        if (GetLastError() != ERROR_FILE_EXISTS) {
            error = "cannot create a temporary file in " + cli::quoted(directory) + ": " + why;
            return false;
        }
    }
    error = "cannot create a temporary file in " + cli::quoted(directory) + ": too many exist";
    return false;
}

void close_run_file(RunFile& run)
{
    if (run.file != INVALID_HANDLE_VALUE) cli::close_temporary(run.file);
    run.file = INVALID_HANDLE_VALUE;
}

bool merge_runs(std::vector<RunFile>& runs, const SortOptions& options, cli::Output& out, cli::Progress& progress,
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
            Blocks blocks([&](const std::string& block, std::string& e) { return write_file(target.file, block, e); });
            auto emit = [&](const LineText& line, LineEnd end, std::string& e) {
                return blocks.add(line.data, line.length, end, e);
            };
            if (!merge(group, options, emit, error) || !blocks.drain(error)) return false;
            for (RunFile& r : group) close_run_file(r);
        }
        runs = merged;
    }
    Blocks blocks([&](const std::string& block, std::string& e) {
        progress.advance(static_cast<long long>(block.size()));
        return out.write(block, e);
    });
    auto emit = [&](const LineText& line, LineEnd end, std::string& e) { return blocks.add(line.data, line.length, end, e); };
    const bool ok = merge(runs, options, emit, error) && blocks.drain(error);
    for (RunFile& r : runs) close_run_file(r);
    return ok;
}

}  // namespace tool
