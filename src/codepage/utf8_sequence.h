// One UTF-8 character at a time: the decoder, which reads an ill-formed
// sequence as the maximal subparts that Unicode's practice for U+FFFD
// substitution counts, and the encoder back.
#ifndef LANGFUNC_UTF8_SEQUENCE_H
#define LANGFUNC_UTF8_SEQUENCE_H

#include <stddef.h>
#include <stdint.h>

#include <array>

namespace langfunc {

inline constexpr uint32_t kReplacementCharacter = 0xFFFD;

// What a first byte allows: the length of its sequence (0 for a byte that
// begins none) and the range of the second byte, which is narrower than
// 0x80..0xBF where it rules out an overlong form, a surrogate or a value past
// U+10FFFF (the table of well-formed sequences in the Unicode standard).
struct Utf8Lead {
    uint8_t length;
    uint8_t second_low;
    uint8_t second_high;
};

constexpr std::array<Utf8Lead, 256> utf8_leads()
{
    std::array<Utf8Lead, 256> leads{};
    for (int b = 0x00; b <= 0x7F; ++b) leads[b] = {1, 0, 0};
    for (int b = 0xC2; b <= 0xDF; ++b) leads[b] = {2, 0x80, 0xBF};
    leads[0xE0] = {3, 0xA0, 0xBF};
    for (int b = 0xE1; b <= 0xEC; ++b) leads[b] = {3, 0x80, 0xBF};
    leads[0xED] = {3, 0x80, 0x9F};
    for (int b = 0xEE; b <= 0xEF; ++b) leads[b] = {3, 0x80, 0xBF};
    leads[0xF0] = {4, 0x90, 0xBF};
    for (int b = 0xF1; b <= 0xF3; ++b) leads[b] = {4, 0x80, 0xBF};
    leads[0xF4] = {4, 0x80, 0x8F};
    return leads;
}
inline constexpr std::array<Utf8Lead, 256> kUtf8Leads = utf8_leads();

// A character read: its code point, and the bytes it took.  An ill-formed
// sequence reads as U+FFFD, one maximal subpart at a time, and is told apart
// from a U+FFFD in the text by `well_formed`.
struct Utf8Char {
    uint32_t code_point;
    uint32_t length;
    bool well_formed;
};

// The character at text[0], of `available` > 0 bytes.
inline Utf8Char decode_utf8(const uint8_t* text, size_t available)
{
    const uint8_t first = text[0];
    if (first < 0x80) return {first, 1, true};
    const Utf8Lead lead = kUtf8Leads[first];
    if (lead.length == 0 || available < 2 || text[1] < lead.second_low || text[1] > lead.second_high)
        return {kReplacementCharacter, 1, false};
    uint32_t code_point = static_cast<uint32_t>(first & (0x7F >> lead.length)) << 6 | (text[1] & 0x3F);
    for (uint32_t k = 2; k < lead.length; ++k) {
        if (k >= available || (text[k] & 0xC0) != 0x80) return {kReplacementCharacter, k, false};
        code_point = code_point << 6 | (text[k] & 0x3F);
    }
    return {code_point, lead.length, true};
}

// The UTF-8 form of a code point below 0x110000 (not a surrogate): its bytes
// in the low bytes of `bytes`, first byte lowest, and their count.
struct Utf8Form {
    uint32_t bytes;
    uint32_t length;
};

constexpr Utf8Form encode_utf8(uint32_t code_point)
{
    if (code_point < 0x80) return {code_point, 1};
    if (code_point < 0x800) return {(0xC0 | code_point >> 6) | (0x80 | (code_point & 0x3F)) << 8, 2};
    if (code_point < 0x10000)
        return {(0xE0 | code_point >> 12) | (0x80 | (code_point >> 6 & 0x3F)) << 8 | (0x80 | (code_point & 0x3F)) << 16,
                3};
    return {(0xF0 | code_point >> 18) | (0x80 | (code_point >> 12 & 0x3F)) << 8 |
                (0x80 | (code_point >> 6 & 0x3F)) << 16 | (0x80 | (code_point & 0x3F)) << 24,
            4};
}

}  // namespace langfunc

#endif
