// What every fuzz target needs: a reader that turns the fuzzer's bytes into
// arguments, inputs placed in allocations of exactly their size (so that the
// address sanitizer reports a read one byte past a count or a terminator),
// and outputs fenced by canary bytes.
#ifndef TERVIK_FUZZ_INPUT_H
#define TERVIK_FUZZ_INPUT_H

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tervik_fuzz {

// Stops the run with a message that names the broken rule; libFuzzer keeps
// the input that led here.
[[noreturn]] inline void violated(const char* rule)
{
    std::fprintf(stderr, "oracle violated: %s\n", rule);
    std::abort();
}
#define FUZZ_CHECK(condition)                                  \
    do {                                                       \
        if (!(condition)) ::tervik_fuzz::violated(#condition); \
    } while (0)

// Takes fixed-size values from the front of the input; once the input runs
// out every value reads as zero.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    uint8_t byte() { return size_ ? (--size_, *data_++) : 0; }
    uint32_t u32()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(byte()) << (8 * i);
        return v;
    }
    bool flag() { return byte() & 1; }
    // The next `n` bytes, or fewer if the input ends first.
    const uint8_t* take(size_t n, size_t* got)
    {
        *got = n < size_ ? n : size_;
        const uint8_t* p = data_;
        data_ += *got;
        size_ -= *got;
        return p;
    }
    const uint8_t* rest(size_t* got) { return take(size_, got); }
    size_t remaining() const { return size_; }

private:
    const uint8_t* data_;
    size_t size_;
};

// A heap block of exactly `size` bytes; size 0 still gives a valid pointer
// that may not be dereferenced.
class Exact {
public:
    explicit Exact(size_t size) : size_(size), p_(static_cast<unsigned char*>(std::malloc(size ? size : 1))) {}
    Exact(const void* src, size_t size) : Exact(size)
    {
        if (size) std::memcpy(p_, src, size);
    }
    Exact(const Exact&) = delete;
    Exact& operator=(const Exact&) = delete;
    ~Exact() { std::free(p_); }

    char* chars() { return reinterpret_cast<char*>(p_); }
    unsigned char* bytes() { return p_; }
    size_t size() const { return size_; }

private:
    size_t size_;
    unsigned char* p_;
};

// An output of `capacity` elements followed by kCanaryCount more, all filled
// with a pattern before the call: what the call did not write still holds it.
template <typename T>
class Fenced {
public:
    static constexpr size_t kCanaryCount = 16;
    static constexpr T kPattern = static_cast<T>(0xA5A5A5A5u);

    explicit Fenced(size_t capacity) : capacity_(capacity), block_((capacity + kCanaryCount) * sizeof(T))
    {
        for (size_t i = 0; i < capacity_ + kCanaryCount; ++i) data()[i] = kPattern;
    }
    T* data() { return reinterpret_cast<T*>(block_.bytes()); }
    T& operator[](size_t i) { return data()[i]; }

    // True when nothing from element `from` on was written.
    bool untouched_from(size_t from)
    {
        for (size_t i = from; i < capacity_ + kCanaryCount; ++i)
            if (data()[i] != kPattern) return false;
        return true;
    }

private:
    size_t capacity_;
    Exact block_;
};

// How a fuzz input hands a string to a call that takes a count.  Each kind
// places the string so that only the bytes the count lets the callee read
// are inside the allocation.
enum class CountKind : uint8_t { MinusOne,
                                 OtherNegative,
                                 Exact,
                                 Beyond,
                                 Zero,
                                 kCount };

inline CountKind count_kind(uint8_t b) { return static_cast<CountKind>(b % uint8_t(CountKind::kCount)); }

// A string of single bytes or of code units, placed by its count kind:
// - MinusOne, OtherNegative, Beyond: cut at its first zero and followed by
//   one zero element, the last one allocated; the count is negative, or past
//   the terminator (up to INT_MAX);
// - Exact: all of it, no terminator, the count its length;
// - Zero: count 0 and, when asked, a null address.
template <typename T>
class CountedText {
public:
    CountedText(const uint8_t* payload, size_t payload_bytes, CountKind kind, uint32_t noise)
        : kind_(kind), length_(payload_bytes / sizeof(T)), block_(allocation(payload, kind, &length_))
    {
        std::memcpy(block_.bytes(), payload, length_ * sizeof(T));
        if (needs_terminator(kind)) data()[length_] = 0;
        count_ = pick_count(noise);
        null_ = kind == CountKind::Zero && (noise & 1);
    }

    T* data() { return null_ ? nullptr : reinterpret_cast<T*>(block_.bytes()); }
    int count() const { return count_; }
    CountKind kind() const { return kind_; }
    // Elements before the terminator, or all of them for Exact.
    size_t length() const { return length_; }
    // What the callee takes as the string: up to the count or the terminator.
    size_t used() const { return kind_ == CountKind::Zero ? 0 : length_; }
    bool terminated() const { return needs_terminator(kind_); }

private:
    static bool needs_terminator(CountKind kind)
    {
        return kind == CountKind::MinusOne || kind == CountKind::OtherNegative || kind == CountKind::Beyond;
    }
    static size_t allocation(const uint8_t* payload, CountKind kind, size_t* length)
    {
        if (kind == CountKind::Zero) *length = 0;
        if (!needs_terminator(kind)) return *length * sizeof(T);
        size_t n = 0;
        while (n < *length && !is_zero(payload + n * sizeof(T))) ++n;
        *length = n;
        return (n + 1) * sizeof(T);
    }
    static bool is_zero(const uint8_t* element)
    {
        for (size_t i = 0; i < sizeof(T); ++i)
            if (element[i]) return false;
        return true;
    }
    int pick_count(uint32_t noise) const
    {
        static constexpr int kNegatives[] = {-2, -1000, INT_MIN, INT_MIN + 1};
        switch (kind_) {
        case CountKind::MinusOne: return -1;
        case CountKind::OtherNegative: return kNegatives[noise % 4];
        case CountKind::Exact: return static_cast<int>(length_);
        case CountKind::Beyond: return noise & 1 ? INT_MAX : static_cast<int>(length_ + 1 + noise % 64);
        default: return 0;
        }
    }

    CountKind kind_;
    size_t length_;
    Exact block_;
    int count_ = 0;
    bool null_ = false;
};

}  // namespace tervik_fuzz

#endif
