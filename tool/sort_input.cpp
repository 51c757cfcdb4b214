#include "sort_input.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace tool {

namespace {

constexpr std::size_t kRecord = 2 * sizeof(Line);  // a line's record and its place in the merge buffer
constexpr std::size_t kMostRead = 4 << 20;
constexpr std::size_t kLeastRead = 64 << 10;  // less room than this ends a run
constexpr std::size_t kPipeReserve = sizeof(void*) == 4 ? std::size_t(1) << 30 : std::size_t(1) << 36;

}  // namespace

bool SortInput::start(std::string& error)
{
    // Addresses for a long line are reserved (untouched) at once, so that
    // it grows in place: as many as a regular file has bytes, and for a pipe
    // a share of what the process can address.
    long long size = 0;
    for (const Input& in : inputs_) size = in.size() < 0 || size < 0 ? -1 : size + in.size();
    const std::size_t most = size >= 0 && static_cast<unsigned long long>(size) < kPipeReserve
                                 ? std::max(limit_, static_cast<std::size_t>(size) + kMostRead)
                                 : std::max(limit_, kPipeReserve);
    if (arena_.reserve(limit_, most)) return true;
    error = "not enough memory for runs of " + std::to_string(limit_) + " bytes (-S)";
    return false;
}

Line* SortInput::top() const
{
    const std::size_t end = limit_ / alignof(Line) * alignof(Line);
    return reinterpret_cast<Line*>(arena_.data() + end);
}

Line* SortInput::lines() const { return top() - count_; }

bool SortInput::fill(std::string& error)
{
    if (!read(error)) return false;
    std::reverse(lines(), top());  // the records were laid down from the top
    return true;
}

bool SortInput::read(std::string& error)
{
    while (!ended_) {
        // Every byte read may end a line: room for a record each, and for
        // a last line's zero and record.
        const std::size_t used = text_ + 1 + kRecord * (count_ + 1);
        const std::size_t ask = limit_ > used ? std::min((limit_ - used) / (1 + kRecord), kMostRead) : 0;
        if (ask < std::min(kLeastRead, std::max<std::size_t>(limit_ / 64, 1))) {
            if (count_ > 0) return true;
            // A line that fills the limit alone: more room for it, in place
            // up to the end of the reservation before any move.
            std::size_t larger = limit_ + std::max(limit_ / 2, kMostRead);
            if (arena_.reserved() > limit_ + kLeastRead) larger = std::min(larger, arena_.reserved());
            if (!arena_.grow(larger, text_)) {
                error = "not enough memory for a line of more than " + std::to_string(text_ - start_) + " bytes";
                return false;
            }
            limit_ = larger;
            continue;
        }
        std::size_t got = 0;
        if (!inputs_[current_].read(arena_.data() + text_, ask, got, error)) return false;
        progress_.advance(static_cast<long long>(got));
        if (got == 0) {
            if (!end_of_input(error)) return false;
            continue;
        }
        text_ += got;
        if (!split(text_ - got, text_, error)) return false;
    }
    return true;
}

// The end of one input: its last line ends there, with or without a line
// end, and the next input follows.
bool SortInput::end_of_input(std::string& error)
{
    ended_ = ++current_ == inputs_.size();
    if (start_ == text_) return true;
    arena_.data()[text_] = '\0';
    if (!add(text_, last_crlf_, error)) return false;
    start_ = ++text_;  // the zero stays, where the line end would be
    return true;
}

bool SortInput::split(std::size_t from, std::size_t to, std::string& error)
{
    char* text = arena_.data();
    for (std::size_t at = from; at < to; ++at) {
        const char* newline = static_cast<const char*>(std::memchr(text + at, line_end_, to - at));
        if (!newline) break;
        at = static_cast<std::size_t>(newline - text);
        last_crlf_ = line_end_ == '\n' && at > start_ && text[at - 1] == '\r';
        const std::size_t stop = at - (last_crlf_ ? 1 : 0);
        text[stop] = '\0';
        if (!add(stop, last_crlf_, error)) return false;
        start_ = at + 1;
    }
    return true;
}

bool SortInput::add(std::size_t stop, bool crlf, std::string& error)
{
    const std::size_t length = stop - start_;
    if (length > static_cast<std::size_t>(INT_MAX)) {
        error = "a line of " + inputs_[std::min(current_, inputs_.size() - 1)].name() + " is longer than 2 GiB";
        return false;
    }
    Line& line = *(top() - 1 - count_);
    line.text = arena_.data() + start_;
    line.length = static_cast<std::uint32_t>(length);
    line.crlf = crlf;
    ++count_;
    return true;
}

void SortInput::next_run()
{
    std::memmove(arena_.data(), arena_.data() + start_, text_ - start_);
    text_ -= start_;
    start_ = 0;
    count_ = 0;
}

}  // namespace tool
