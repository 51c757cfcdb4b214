// The crossing between UTF-8 and the host's bytes over any text.  Oracles:
// the AVX-512 blocks give the character loops' results, whole and cut, and
// the strict form's offender; the strict form gives the lenient result up to
// its offender, which is one; UTF-8 made of host bytes comes back as the
// same bytes; a case map's result is well-formed UTF-8; the one-block
// conversion of the sort key is the loops' result, zero-terminated, and
// the mapped block its bytes mapped, cut to the room.  The text lies in an
// allocation of exactly its bytes.
#include <cstdlib>
#include <cstring>
#include <string>

#include "../src/codepage/utf8_blocks.h"
#include "../src/codepage/utf8_crossing.h"
#include "../src/codepage/utf8_host.h"
#include "../src/charset/case_tables.h"
#include "fuzz_input.h"
#include "instruction_set_testing.h"

using namespace tervik_fuzz;
using langfunc::Crossed;
using langfunc::Utf8Offender;

namespace {

const langfunc::Utf8BlockKernels kCpuBlocks = langfunc::utf8_blocks();
const bool kCpuHasBlocks = kCpuBlocks.to_host != nullptr;

using Bytes = std::basic_string<uint8_t>;

Crossed to_host(bool blocks, const uint8_t* text, size_t length, size_t room, Bytes& out)
{
    langfunc::testing::use_utf8_blocks(blocks);
    out.assign(room + 1, 0xEE);
    return langfunc::utf8_to_host(text, length, &out[0], room);
}

Crossed strict(bool blocks, const uint8_t* text, size_t length, Bytes& out, Utf8Offender& offender)
{
    langfunc::testing::use_utf8_blocks(blocks);
    out.assign(length + 1, 0xEE);
    return langfunc::utf8_to_host_strict(text, length, &out[0], length, offender);
}

bool well_formed(const Bytes& utf8)
{
    for (size_t i = 0; i < utf8.size();) {
        const langfunc::Utf8Char c = langfunc::decode_utf8(&utf8[i], utf8.size() - i);
        if (!c.well_formed) return false;
        i += c.length;
    }
    return true;
}

// One block through a map (here each byte XOR 'Z', so that Z's entry is 0):
// the loops' `size` bytes `host` (null where the whole text by blocks is
// refused), each as its entry, the first `room` of them and nothing after;
// refused where the whole text is, beyond one block, or where an entry is 0.
void check_mapped(const uint8_t* text, size_t length, size_t room, const uint8_t* host, size_t size)
{
    langfunc::ByteTable map{};
    for (int b = 0; b < 256; ++b) map.entry[b] = static_cast<uint8_t>(b ^ 'Z');
    Bytes mapped(room + 1, 0xEE);
    const size_t count = kCpuBlocks.to_mapped(text, length, map, &mapped[0], room);
    if (host == nullptr || length > 64 || std::memchr(host, 'Z', size) != nullptr) {
        FUZZ_CHECK(count == langfunc::kBlocksRefused);
        return;
    }
    FUZZ_CHECK(count == size);
    for (size_t i = 0; i < room; ++i) FUZZ_CHECK(mapped[i] == (i < count ? map[host[i]] : 0xEE));
    FUZZ_CHECK(mapped[room] == 0xEE);
}

void check_blocks(const uint8_t* text, size_t length, size_t room)
{
    Bytes with, without;
    const Crossed a = to_host(true, text, length, room, with), b = to_host(false, text, length, room, without);
    FUZZ_CHECK(a.size == b.size && a.stored == b.stored && with == without);
    Utf8Offender at_a, at_b;
    const Crossed c = strict(true, text, length, with, at_a), d = strict(false, text, length, without, at_b);
    FUZZ_CHECK(c.size == d.size && with == without && at_a.offset == at_b.offset && at_a.length == at_b.length);
    uint8_t whole[520];
    if (length + 64 > sizeof whole) return;
    const size_t size = kCpuBlocks.to_host_whole(text, length, whole);
    check_mapped(text, length, room, size == langfunc::kBlocksRefused ? nullptr : without.data(), b.size);
    if (size == langfunc::kBlocksRefused) return;
    FUZZ_CHECK(size == b.size && std::memcmp(whole, without.data(), size) == 0 && whole[size] == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in(data, size);
    const size_t room = in.byte();
    size_t length = 0;
    const uint8_t* bytes = in.take(size, &length);
    uint8_t* text = static_cast<uint8_t*>(std::malloc(length ? length : 1));
    if (length) std::memcpy(text, bytes, length);

    Bytes host;
    const Crossed whole = to_host(false, text, length, length, host);
    FUZZ_CHECK(whole.size == whole.stored && whole.size <= length);
    host.resize(whole.size);

    Bytes cut;
    const Crossed part = to_host(false, text, length, room, cut);
    FUZZ_CHECK(part.size == whole.size && part.stored == std::min(room, whole.size));
    FUZZ_CHECK(std::memcmp(cut.data(), host.data(), part.stored) == 0 && cut[part.stored] == 0xEE);

    Bytes before;
    Utf8Offender offender;
    const Crossed s = strict(false, text, length, before, offender);
    if (offender.length == 0) {
        FUZZ_CHECK(s.size == whole.size && std::memcmp(before.data(), host.data(), s.size) == 0);
    } else {
        const langfunc::Utf8Char c = langfunc::decode_utf8(text + offender.offset, length - offender.offset);
        FUZZ_CHECK(c.length == offender.length && (!c.well_formed || langfunc::host_byte_of(c.code_point) < 0));
        FUZZ_CHECK(std::memcmp(before.data(), host.data(), s.size) == 0);
    }

    Bytes utf8(3 * host.size() + 1, 0), back(host.size() + 1, 0);
    utf8.resize(langfunc::host_to_utf8(host.data(), host.size(), &utf8[0], utf8.size()).size);
    back.resize(langfunc::utf8_to_host(utf8.data(), utf8.size(), &back[0], back.size()).size);
    FUZZ_CHECK(back == host);

    Bytes upper(3 * length + 1, 0);
    upper.resize(langfunc::utf8_through_byte_map(text, length, langfunc::UpperCaseTable, &upper[0], upper.size()).size);
    FUZZ_CHECK(upper.size() <= 3 * length && well_formed(upper));

    if (kCpuHasBlocks) {
        check_blocks(text, length, room);
        check_blocks(text, length, length);
        langfunc::testing::use_utf8_blocks(true);
    }
    std::free(text);
    return 0;
}
