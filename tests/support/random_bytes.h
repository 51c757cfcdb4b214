// Random text for the byte sweeps: mostly a test's common bytes (the
// values its paths treat apart), and one byte in `other_one_in` any value,
// so that blocks take every way through the fast paths.  The same seed
// gives the same bytes in every test that shares this generator.
#ifndef TERVIK_TEST_RANDOM_BYTES_H
#define TERVIK_TEST_RANDOM_BYTES_H

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace tervik_test {

struct ByteMix {
    const std::uint8_t* common;
    std::size_t count;
    unsigned other_one_in;
};

// One byte of `mix`, never 0 when `nonzero`.
inline std::uint8_t random_byte(std::mt19937& random, bool nonzero, const ByteMix& mix)
{
    std::uint8_t c;
    do {
        c = random() % mix.other_one_in ? mix.common[random() % mix.count] : static_cast<std::uint8_t>(random());
    } while (nonzero && c == 0);
    return c;
}

// `length` bytes of `mix` from the generator seeded with `seed`.
inline std::vector<std::uint8_t> random_text(std::size_t length, unsigned seed, bool nonzero, const ByteMix& mix)
{
    std::mt19937 random(seed);
    std::vector<std::uint8_t> text(length);
    for (auto& c : text) c = random_byte(random, nonzero, mix);
    return text;
}

}  // namespace tervik_test

#endif
