// The blocks of the crossing on AVX-512.  UTF-8 to host bytes reads 64
// bytes at a time: a block of ASCII is stored as it is; in a block of ASCII
// and two-byte characters with leads C2..C5 (U+0080..U+017F, where the
// Lithuanian letters are), each lead and its continuation byte index a
// table of 256 host bytes, looked up by two pairs of byte permutes (lead CB,
// U+02C0..U+02FF, by one more), and the continuation bytes are compressed
// away.  Host bytes to UTF-8 reads 32
// bytes at a time: each high byte's two UTF-8 bytes come from two tables of
// 128, the pairs are interleaved with the bytes and the unused second bytes
// compressed away.  A block with anything else (longer characters, a byte
// without a character, ill-formed text) is left to the character loops.
// The last block of a text is loaded and stored under a mask, so nothing
// outside the text or the room is touched.  x86-64 only: 32-bit code has no
// 64-bit masks to spread and count.
#include "utf8_blocks.h"

#include "code_page_table.h"

#if defined(__x86_64__)

#include <cpuid.h>
#include <immintrin.h>

#include <array>

#define LANGFUNC_UTF8_BLOCKS __attribute__((target("avx2,avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2,bmi2,popcnt")))

namespace langfunc {
namespace {

// The byte of a code unit in CodePageTable, or 0 for none (no unit of a
// two-byte character is byte 0's).
constexpr uint8_t byte_or_zero(uint32_t unit)
{
    for (int b = 1; b < 256; ++b)
        if (CodePageTable[b] == unit) return static_cast<uint8_t>(b);
    return 0;
}

// The bytes of `N` code units from `first` on, 0 for a unit without one,
// aligned for the byte permutes.
template <size_t N>
struct alignas(64) HostBytes {
    std::array<uint8_t, N> byte;
};
template <size_t N>
constexpr HostBytes<N> host_bytes_from(uint32_t first)
{
    HostBytes<N> hosts{};
    for (uint32_t k = 0; k < N; ++k) hosts.byte[k] = byte_or_zero(first + k);
    return hosts;
}

// By (lead - 0xC2) << 6 | (continuation & 0x3F): U+0080..U+017F.
constexpr HostBytes<256> kTwoByteHosts = host_bytes_from<256>(0x80);
// By continuation & 0x3F: U+02C0..U+02FF (lead CB, where the three spacing
// accents ˇ ˙ ˛ of the code page are).
constexpr HostBytes<64> kAccentHosts = host_bytes_from<64>(0x2C0);

// By byte - 0x80: the two UTF-8 bytes of the byte's character, or 0 for a
// character of three bytes.
struct alignas(64) HighForms {
    std::array<uint8_t, 128> lead;
    std::array<uint8_t, 128> continuation;
};
constexpr HighForms high_forms()
{
    HighForms forms{};
    for (int b = 0x80; b < 256; ++b) {
        const uint32_t unit = CodePageTable[b];
        if (unit >= 0x800) continue;
        forms.lead[b - 0x80] = static_cast<uint8_t>(0xC0 | unit >> 6);
        forms.continuation[b - 0x80] = static_cast<uint8_t>(0x80 | (unit & 0x3F));
    }
    return forms;
}
constexpr HighForms kHighForms = high_forms();

LANGFUNC_UTF8_BLOCKS inline __mmask64 first_bytes(size_t n)
{
    return n >= 64 ? ~__mmask64{0} : _bzhi_u64(~uint64_t{0}, static_cast<unsigned>(n));
}

// The first `n` bytes at text, the rest of the vector 0: a plain load of a
// whole block (a masked one is slow from memory outside the caches), a
// masked one for the text's last.
LANGFUNC_UTF8_BLOCKS inline __m512i load_first(const uint8_t* text, size_t n, size_t block)
{
    if (n == 64) return _mm512_loadu_si512(text);
    if (n == block) return _mm512_castsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(text)));
    return _mm512_maskz_loadu_epi8(first_bytes(n), text);
}

// The host bytes of one block of `n` <= 64 bytes, `more` when the text goes
// on after it: false for a block the loops must take.
struct HostBlock {
    __m512i bytes;
    __mmask64 kept;
    size_t read;
};

// kAsciiApart takes a block of ASCII alone at once: a long text's blocks
// come in runs of one kind, so that the branch is foreseen; the one block
// of a short text (a word) is of either kind after either, and the branch
// would be mispredicted at each change.
template <bool kAsciiApart = true>
LANGFUNC_UTF8_BLOCKS inline bool host_block(const uint8_t* text, size_t n, bool more, HostBlock& block)
{
    const __mmask64 valid = first_bytes(n);
    const __m512i v = load_first(text, n, 64);
    const __mmask64 high = _mm512_movepi8_mask(v);
    if (kAsciiApart && high == 0) {
        block = {v, valid, n};
        return true;
    }
    const __m512i top_two = _mm512_and_si512(v, _mm512_set1_epi8(static_cast<char>(0xC0)));
    const __mmask64 continuation = _mm512_cmpeq_epi8_mask(top_two, _mm512_set1_epi8(static_cast<char>(0x80)));
    const __m512i from_c2 = _mm512_sub_epi8(v, _mm512_set1_epi8(static_cast<char>(0xC2)));
    const __mmask64 accent = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(static_cast<char>(0xCB)));
    const __mmask64 lead = _mm512_cmplt_epu8_mask(from_c2, _mm512_set1_epi8(4)) | accent;
    // Only those two kinds, each lead followed by a continuation byte and
    // each continuation byte led; a lead that ends a full block waits for
    // the next one, one that ends the text is the loops' to judge.
    const __mmask64 last = valid ^ (valid >> 1);
    const __mmask64 waiting = lead & last & (more && n == 64 ? ~__mmask64{0} : 0);
    // (A lead in the block's last byte shifts out of the mask: it is told
    // apart as such.)
    if ((lead | continuation) != high || ((lead & ~waiting) << 1) != continuation || (lead & last & ~waiting) != 0)
        return false;

    const __m512i next = more ? _mm512_loadu_si512(text + 1) : _mm512_maskz_loadu_epi8(valid >> 1, text + 1);
    const __m512i index = _mm512_or_si512(
        _mm512_and_si512(_mm512_slli_epi16(from_c2, 6), _mm512_set1_epi8(static_cast<char>(0xC0))),
        _mm512_and_si512(next, _mm512_set1_epi8(0x3F)));
    const __m512i* table = reinterpret_cast<const __m512i*>(kTwoByteHosts.byte.data());
    const __m512i low = _mm512_permutex2var_epi8(_mm512_load_si512(table), index, _mm512_load_si512(table + 1));
    const __m512i upper = _mm512_permutex2var_epi8(_mm512_load_si512(table + 2), index, _mm512_load_si512(table + 3));
    const __m512i accents = _mm512_load_si512(kAccentHosts.byte.data());
    const __m512i accented = _mm512_permutex2var_epi8(accents, next, accents);  // by its low 6 bits
    const __m512i host = _mm512_mask_blend_epi8(accent, _mm512_mask_blend_epi8(_mm512_movepi8_mask(index), low, upper),
                                                accented);
    const __mmask64 used = lead & ~waiting;
    if (_mm512_mask_cmpeq_epi8_mask(used, host, _mm512_setzero_si512()) != 0) return false;
    block = {_mm512_mask_blend_epi8(lead, v, host), valid & ~continuation & ~waiting, n - (waiting != 0)};
    return true;
}

}  // namespace

namespace avx512 {

LANGFUNC_UTF8_BLOCKS Blocks utf8_to_host_blocks(const uint8_t* text, size_t length, uint8_t* target, size_t room)
{
    Blocks done = {0, 0};
    while (done.read < length) {
        const size_t n = length - done.read < 64 ? length - done.read : 64;
        if (room - done.stored < n) break;
        HostBlock block;
        if (!host_block(text + done.read, n, done.read + n < length, block)) break;
        const size_t stored = static_cast<size_t>(_mm_popcnt_u64(block.kept));
        _mm512_mask_storeu_epi8(target + done.stored, first_bytes(stored),
                                _mm512_maskz_compress_epi8(block.kept, block.bytes));
        done.read += block.read;
        done.stored += stored;
    }
    return done;
}

// One block's bytes stored whole at target; their count.
LANGFUNC_UTF8_BLOCKS inline size_t store_whole(const HostBlock& block, uint8_t* target)
{
    _mm512_storeu_si512(target, _mm512_maskz_compress_epi8(block.kept, block.bytes));
    return static_cast<size_t>(_mm_popcnt_u64(block.kept));
}

LANGFUNC_UTF8_BLOCKS size_t utf8_to_host_whole(const uint8_t* text, size_t length, uint8_t* target)
{
    HostBlock block;
    size_t read = 0, stored = 0, last = 0;
    if (length <= 64) {  // most words: one block, read back at once
        if (!host_block(text, length, false, block)) return kBlocksRefused;
        read = length;
        stored = last = store_whole(block, target);
    }
    while (read < length) {
        const size_t n = length - read < 64 ? length - read : 64;
        if (!host_block(text + read, n, read + n < length, block)) return kBlocksRefused;
        read += block.read;
        last = store_whole(block, target + stored);
        stored += last;
    }
    if (last == 64) target[stored] = 0;  // else the last vector holds the zero
    return stored;
}

LANGFUNC_UTF8_BLOCKS size_t utf8_to_mapped(const uint8_t* text, size_t length, const ByteTable& map, uint8_t* target,
                                           size_t room)
{
    HostBlock block;
    if (length > 64 || !host_block<false>(text, length, false, block)) return kBlocksRefused;
    // The whole map in four registers: a lookup in each half, the top bit
    // of each byte to choose between them.
    const __m512i* quarters = reinterpret_cast<const __m512i*>(map.entry);
    const __m512i low = _mm512_permutex2var_epi8(_mm512_load_si512(quarters), block.bytes, _mm512_load_si512(quarters + 1));
    const __m512i high =
        _mm512_permutex2var_epi8(_mm512_load_si512(quarters + 2), block.bytes, _mm512_load_si512(quarters + 3));
    const __m512i mapped = _mm512_mask_blend_epi8(_mm512_movepi8_mask(block.bytes), low, high);
    if (_mm512_mask_cmpeq_epi8_mask(block.kept, mapped, _mm512_setzero_si512()) != 0) return kBlocksRefused;
    const size_t count = static_cast<size_t>(_mm_popcnt_u64(block.kept));
    _mm512_mask_storeu_epi8(target, first_bytes(count < room ? count : room),
                            _mm512_maskz_compress_epi8(block.kept, mapped));
    return count;
}

LANGFUNC_UTF8_BLOCKS Blocks host_to_utf8_blocks(const uint8_t* text, size_t length, uint8_t* target, size_t room)
{
    const __m512i* tables = reinterpret_cast<const __m512i*>(&kHighForms);
    const __m512i lead_low = _mm512_load_si512(tables), lead_high = _mm512_load_si512(tables + 1);
    const __m512i next_low = _mm512_load_si512(tables + 2), next_high = _mm512_load_si512(tables + 3);
    // Byte j of the pairs: the first byte of character j / 2, or its second.
    alignas(64) static constexpr std::array<uint8_t, 64> kInterleave = [] {
        std::array<uint8_t, 64> index{};
        for (int j = 0; j < 64; ++j) index[j] = static_cast<uint8_t>((j & 1) * 64 + j / 2);
        return index;
    }();
    const __m512i interleave = _mm512_load_si512(kInterleave.data());
    Blocks done = {0, 0};
    while (done.read < length) {
        const size_t n = length - done.read < 32 ? length - done.read : 32;
        const __mmask64 valid = first_bytes(n);
        const __m512i v = load_first(text + done.read, n, 32);
        const __mmask64 high = _mm512_movepi8_mask(v);
        const size_t stored = n + static_cast<size_t>(_mm_popcnt_u64(high));
        if (room - done.stored < stored) break;
        const __m512i lead = _mm512_permutex2var_epi8(lead_low, v, lead_high);
        if (_mm512_mask_cmpeq_epi8_mask(high, lead, _mm512_setzero_si512()) != 0) break;
        const __m512i next = _mm512_permutex2var_epi8(next_low, v, next_high);
        const __m512i pairs = _mm512_permutex2var_epi8(_mm512_mask_blend_epi8(high, v, lead), interleave, next);
        const __mmask64 kept = _pdep_u64(valid, 0x5555555555555555ULL) | _pdep_u64(high, 0xAAAAAAAAAAAAAAAAULL);
        _mm512_mask_storeu_epi8(target + done.stored, first_bytes(stored), _mm512_maskz_compress_epi8(kept, pairs));
        done.read += n;
        done.stored += stored;
    }
    return done;
}

// Beyond the AVX-512 set: VBMI2's byte compression and BMI2's bit deposits.
bool runs_blocks()
{
    unsigned a, b, c, d;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    return (c & bit_AVX512VBMI2) != 0 && (b & bit_BMI2) != 0;
}

constinit const Utf8BlockKernels kUtf8Blocks = {runs_blocks, utf8_to_host_blocks, utf8_to_host_whole,
                                                host_to_utf8_blocks, utf8_to_mapped};

}  // namespace avx512
}  // namespace langfunc

#else  // no blocks in 32-bit code (the 32-bit tool's)

namespace langfunc {

constinit const Utf8BlockKernels avx512::kUtf8Blocks = {};

}  // namespace langfunc

#endif
