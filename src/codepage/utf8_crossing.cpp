// The crossing, a character at a time, with the ASCII bytes taken eight at a
// time (ASCII is its own host byte and its own UTF-8); where the CPU has
// them, whole blocks (utf8_blocks.h) take turns with stretches of
// characters, which take what the blocks leave.
#include "utf8_crossing.h"

#include <string.h>

#include "utf8_blocks.h"
#include "utf8_host.h"
#include "utf8_sequence.h"

namespace langfunc {
namespace {

constexpr size_t kWord = 8;
// The bytes a stretch of characters reads before the blocks try again: one
// block's worth, so that a block they refused is not tried again at once.
constexpr size_t kStretch = 64;
constexpr uint64_t kHighBits = 0x8080808080808080ULL;

uint64_t load_word(const uint8_t* p)
{
    uint64_t word;
    memcpy(&word, p, sizeof word);
    return word;
}

bool ascii_word_at(const uint8_t* text, size_t i, size_t length)
{
    return length - i >= kWord && (load_word(text + i) & kHighBits) == 0;
}

// The bytes of a result, stored while they fit in the room and counted
// always: the size of a cut result is still the whole one's.
class Output {
public:
    Output(uint8_t* target, size_t room) : target_(target), room_(room) {}

    // Bytes that are whole characters each (host bytes, ASCII).
    void put_bytes(const uint8_t* bytes, size_t n)
    {
        if (!full_) {
            const size_t fit = room_ - stored_ < n ? room_ - stored_ : n;
            if (fit != 0) memcpy(target_ + stored_, bytes, fit);
            stored_ += fit;
            full_ = fit < n;
        }
        size_ += n;
    }

    void put_byte(uint8_t byte) { put_bytes(&byte, 1); }

    // One character of `form.length` bytes, stored whole or not at all.
    void put_form(Utf8Form form)
    {
        if (!full_ && room_ - stored_ >= form.length) {
            for (uint32_t k = 0; k < form.length; ++k) target_[stored_ + k] = static_cast<uint8_t>(form.bytes >> 8 * k);
            stored_ += form.length;
        } else {
            full_ = true;
        }
        size_ += form.length;
    }

    // The room left, and where it begins, for blocks of whole characters.
    size_t room_left() const { return full_ ? 0 : room_ - stored_; }
    uint8_t* at() const { return target_ + stored_; }
    void stored_blocks(Blocks blocks)
    {
        stored_ += blocks.stored;
        size_ += blocks.stored;
    }

    Crossed result() const { return {size_, stored_}; }

private:
    uint8_t* target_;
    size_t room_;
    size_t size_ = 0;
    size_t stored_ = 0;
    bool full_ = false;
};

// The host byte of the character at text[0], or -1, and the bytes it took.
struct HostChar {
    int byte;
    uint32_t length;
};

__attribute__((always_inline)) inline HostChar host_char(const uint8_t* text, size_t available)
{
    const Utf8Char c = decode_utf8(text, available);
    return {c.well_formed ? host_byte_of(c.code_point) : -1, c.length};
}

// Bytes from i to about `end`, a character at a time; false at an offender
// of a strict crossing, which `offender` then holds.
template <bool kStrict>
bool characters_to_host(const uint8_t* text, size_t& i, size_t end, size_t length, Output& out,
                        Utf8Offender& offender)
{
    while (i < end) {
        if (ascii_word_at(text, i, length)) {
            out.put_bytes(text + i, kWord);
            i += kWord;
            continue;
        }
        if (text[i] < 0x80) {
            out.put_byte(text[i++]);
            continue;
        }
        const HostChar c = host_char(text + i, length - i);
        if (c.byte < 0 && kStrict) {
            offender = {i, c.length};
            return false;
        }
        out.put_byte(c.byte < 0 ? kHostDefaultByte : static_cast<uint8_t>(c.byte));
        i += c.length;
    }
    return true;
}

using BlockKernel = Blocks (*)(const uint8_t* text, size_t length, uint8_t* target, size_t room);

// Blocks (none where `blocks` is null) and stretches of characters by turns,
// over the whole text or until a stretch returns false: stretch(i, end)
// takes the characters from i to about `end`.
template <typename Stretch>
Crossed by_turns(BlockKernel blocks, const uint8_t* text, size_t length, Output& out, Stretch stretch)
{
    size_t i = 0;
    while (i < length) {
        if (blocks) {
            const Blocks done = blocks(text + i, length - i, out.at(), out.room_left());
            out.stored_blocks(done);
            i += done.read;
        }
        const size_t end = blocks && length - i > kStretch ? i + kStretch : length;
        if (!stretch(i, end)) break;
    }
    return out.result();
}

template <bool kStrict>
Crossed to_host(const uint8_t* text, size_t length, uint8_t* target, size_t room, Utf8Offender& offender)
{
    Output out(target, room);
    return by_turns(utf8_blocks().to_host, text, length, out, [&](size_t& i, size_t end) {
        return characters_to_host<kStrict>(text, i, end, length, out, offender);
    });
}

}  // namespace

Crossed utf8_to_host(const uint8_t* text, size_t length, uint8_t* target, size_t room)
{
    Utf8Offender unused{};
    return to_host<false>(text, length, target, room, unused);
}

Crossed utf8_to_host_strict(const uint8_t* text, size_t length, uint8_t* target, size_t room, Utf8Offender& offender)
{
    offender = {0, 0};
    return to_host<true>(text, length, target, room, offender);
}

Crossed host_to_utf8(const uint8_t* text, size_t length, uint8_t* target, size_t room)
{
    Output out(target, room);
    return by_turns(utf8_blocks().from_host, text, length, out, [&](size_t& i, size_t end) {
        while (i < end) {
            if (ascii_word_at(text, i, length)) {
                out.put_bytes(text + i, kWord);
                i += kWord;
                continue;
            }
            out.put_form(kUtf8OfByte[text[i++]]);
        }
        return true;
    });
}

Crossed utf8_through_byte_map(const uint8_t* text, size_t length, const ByteTable& map, uint8_t* target, size_t room)
{
    Output out(target, room);
    size_t i = 0;
    while (i < length) {
        const Utf8Char c = decode_utf8(text + i, length - i);
        const int byte = c.well_formed ? host_byte_of(c.code_point) : -1;
        out.put_form(byte < 0 ? encode_utf8(c.code_point) : kUtf8OfByte[map[static_cast<uint8_t>(byte)]]);
        i += c.length;
    }
    return out.result();
}

}  // namespace langfunc
