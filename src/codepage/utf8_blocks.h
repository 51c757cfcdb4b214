// The crossing's fast paths: whole blocks of ASCII and two-byte characters
// at a time.  A set that has them (AVX-512, in utf8_blocks_avx512.cpp) gives
// one Utf8BlockKernels; utf8_blocks() hands out the one of the registry's
// chosen set, or none.  The character loops of utf8_crossing.cpp call them
// between their stretches and do the rest.  The crossing has no member in
// Paths, since the host tool compiles it without that table: the choice is
// made here, from the registry's choice of set (supported_instruction_set).
#ifndef LANGFUNC_UTF8_BLOCKS_H
#define LANGFUNC_UTF8_BLOCKS_H

#include <stddef.h>
#include <stdint.h>

#include "../base/byte_table.h"

namespace langfunc {

// What a run of blocks did: the bytes of the text read and of the result
// stored, whole characters both.
struct Blocks {
    size_t read;
    size_t stored;
};

// What to_host_whole returns for a text that some block does not take.
inline constexpr size_t kBlocksRefused = ~size_t{0};

// One set's blocks; every member is null where the set has none.
struct Utf8BlockKernels {
    // Whether the CPU and the system have what the blocks need beyond their
    // set, asked only where they run the set.
    bool (*runs)();

    // UTF-8 to host bytes, block after block, while each block holds only
    // ASCII and characters of U+0080..U+017F and U+02C0..U+02FF that have a
    // byte, and its result fits in the room; stops before the first block
    // that does not.
    Blocks (*to_host)(const uint8_t* text, size_t length, uint8_t* target, size_t room);

    // A whole text by blocks alone, into a target with room for length + 64
    // bytes, which receives whole vectors: the result, then a zero byte (the
    // rest of the last vector, or one byte stored after a full one).
    // Returns the result's size, or kBlocksRefused.  For the keys and comparisons
    // of short texts, whose bytes are read back at once, which whole stores
    // let the processor forward.
    size_t (*to_host_whole)(const uint8_t* text, size_t length, uint8_t* target);

    // Host bytes to UTF-8, block after block, while each byte's character
    // takes at most two bytes and the block's result fits in the room.
    Blocks (*from_host)(const uint8_t* text, size_t length, uint8_t* target, size_t room);

    // A text of at most 64 bytes by one block, each host byte stored as its
    // entry of `map`, the first `room` of them.  Returns the count of the
    // host bytes, or kBlocksRefused for a text that the block does not take
    // or one with a host byte whose entry is 0.  For the keys of short
    // texts, their weights made in place without a copy of the text.
    size_t (*to_mapped)(const uint8_t* text, size_t length, const ByteTable& map, uint8_t* target, size_t room);
};

namespace avx512 {
// Null members in 32-bit code, which has no 64-bit masks to spread and count.
extern const Utf8BlockKernels kUtf8Blocks;
}  // namespace avx512

// Defined by utf8_blocks.cpp, beside the table of the sets' blocks.
namespace detail {
extern const Utf8BlockKernels* chosen_utf8_blocks;
const Utf8BlockKernels& choose_utf8_blocks();
}  // namespace detail

// The blocks of the best set this CPU runs that has them, chosen at the
// first call that asks; as with active_paths, racing threads store the same
// pointer to constant data, and there is no guard for a fork to catch.
inline const Utf8BlockKernels& utf8_blocks()
{
    const Utf8BlockKernels* blocks = __atomic_load_n(&detail::chosen_utf8_blocks, __ATOMIC_RELAXED);
    if (__builtin_expect(blocks != nullptr, 1)) return *blocks;
    return detail::choose_utf8_blocks();
}

}  // namespace langfunc

#endif
