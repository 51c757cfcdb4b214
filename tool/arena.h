// The memory of tervik sort's runs: one range of addresses reserved at once
// and committed as it fills, so that a run can grow in place (for a line
// longer than the memory limit) without a copy of what it holds.  Pages
// committed but not yet written cost the process nothing resident.
#ifndef TERVIK_TOOL_ARENA_H
#define TERVIK_TOOL_ARENA_H

#include <cstddef>

namespace tool {

class Arena {
public:
    Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    ~Arena() { release(); }

    // Reserves room for `most` bytes, or for as many as the process's
    // addresses allow down to `least`, and commits `least`; false when even
    // that fails.
    bool reserve(std::size_t least, std::size_t most);
    // Makes `size` bytes usable and keeps the first `keep`: in place while
    // the reservation lasts, else moved to a larger one.  False when the
    // memory is not there (the arena is then as it was).
    bool grow(std::size_t size, std::size_t keep);
    void release();

    char* data() const { return base_; }
    std::size_t size() const { return committed_; }
    std::size_t reserved() const { return reserved_; }

private:
    char* base_ = nullptr;
    std::size_t reserved_ = 0;
    std::size_t committed_ = 0;
};

}  // namespace tool

#endif
