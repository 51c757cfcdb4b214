// The inputs of the workloads, generated from fixed seeds so that every run
// measures the same bytes.
#ifndef TERVIK_BENCH_TEXT_H
#define TERVIK_BENCH_TEXT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// splitmix64: small, fast, and the same sequence on every compiler.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t next();
    uint32_t below(uint32_t bound);  // 0 .. bound-1
    bool chance(double probability);
    template <typename T, size_t N>
    T pick(const T (&items)[N]) { return items[below(N)]; }

private:
    uint64_t state_;
};

// Windows-1251 prose of Cyrillic and Latin words with capitals, digits,
// punctuation and the typographic symbols of 0x80..0xBF (« » — – … №).
// Exactly `size` bytes, none of them zero.
std::string cyrillic_latin_text(size_t size, uint64_t seed);

// Windows-1257 Lithuanian-like prose in which about `non_ascii_share` of the
// bytes are the letters ą č ę ė į š ų ū ž and their capitals (0 gives pure
// ASCII).  Exactly `size` bytes, none of them zero.
std::string lithuanian_text(size_t size, double non_ascii_share, uint64_t seed);

// Share of bytes at or above 0x80.
double non_ascii_share(const std::string& text);

// Short zero-terminated strings cut from `text`, stored one after the other.
struct Pieces {
    std::string arena;
    std::vector<uint32_t> offset;
    std::vector<uint32_t> length;  // without the terminating zero
};
Pieces cut_pieces(const std::string& text, size_t count, uint32_t shortest, uint32_t longest, uint64_t seed);

// Random Windows-1251 words (Cyrillic and Latin, some capitalized), each
// zero-terminated in one arena; no apostrophe or hyphen-minus.
struct Words {
    std::string arena;
    std::vector<const char*> word;
};
void make_words(Words& words, size_t count, uint64_t seed);

}  // namespace bench

#endif
