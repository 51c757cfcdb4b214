// The crossing's fast path: whole blocks of ASCII and two-byte characters
// at a time, with AVX-512's byte permutes and byte compression (VBMI and
// VBMI2).  The character loops of utf8_crossing.cpp call it between their
// stretches and do the rest.
#ifndef LANGFUNC_UTF8_BLOCKS_H
#define LANGFUNC_UTF8_BLOCKS_H

#include <stddef.h>
#include <stdint.h>

namespace langfunc {

// What a run of blocks did: the bytes of the text read and of the result
// stored, whole characters both.
struct Blocks {
    size_t read;
    size_t stored;
};

// The CPU's answer, once asked: 0 not yet, 1 without the blocks, 2 with
// them.  A race only stores the same answer twice, and there is no guard
// for a fork to catch.
extern int utf8_blocks_state;
bool ask_for_utf8_blocks();

// True when the CPU and the system have what the blocks need; asked once,
// then one load.
inline bool utf8_blocks_supported()
{
    const int state = __atomic_load_n(&utf8_blocks_state, __ATOMIC_RELAXED);
    return state == 0 ? ask_for_utf8_blocks() : state == 2;
}

namespace avx512 {

// UTF-8 to host bytes, block after block, while each block holds only ASCII
// and characters of U+0080..U+017F and U+02C0..U+02FF that have a byte, and
// its result fits in the room; stops before the first block that does not.
Blocks utf8_to_host_blocks(const uint8_t* text, size_t length, uint8_t* target, size_t room);

// A whole text by blocks alone, into a target with room for length + 64
// bytes, which receives whole vectors: the result, then a zero byte (the
// rest of the last vector, or one byte stored after a full one).  Returns
// the result's size, or kRefused for a text that some block does not take.  For the keys and comparisons of
// short texts, whose bytes are read back at once, which whole stores let
// the processor forward.
inline constexpr size_t kRefused = ~size_t{0};
size_t utf8_to_host_whole(const uint8_t* text, size_t length, uint8_t* target);

// Host bytes to UTF-8, block after block, while each byte's character takes
// at most two bytes and the block's result fits in the room.
Blocks host_to_utf8_blocks(const uint8_t* text, size_t length, uint8_t* target, size_t room);

}  // namespace avx512

namespace testing {

// Makes the crossing take the blocks or not, for the tests of both ways.
void use_utf8_blocks(bool use);

}  // namespace testing

}  // namespace langfunc

#endif
