// The sort key over any two texts and flags.  Oracles: the order of the two
// keys as bytes (the shorter first when one begins the other) is
// CompareStringA's order of the two as zero-terminated strings; a key is no
// longer than twice its text plus two; the size without a key equals the
// key's; a cut key is the whole key's beginning and nothing past the
// capacity is written.  Each text lies in an allocation of exactly its bytes
// with no terminator, so that the key's reading past its length shows.
#include <cstdlib>
#include <cstring>
#include <string>

#include "../src/collate/sort_key.h"
#include "fuzz_input.h"
#include "langfunc.h"

using namespace tervik_fuzz;

namespace {

using Key = std::basic_string<uint8_t>;

Key key_of(DWORD flags, const uint8_t* text, size_t length)
{
    Key key(langfunc::sort_key(flags, text, length, nullptr, 0), 0);
    FUZZ_CHECK(key.size() <= 2 * length + 2);
    FUZZ_CHECK(langfunc::sort_key(flags, text, length, &key[0], key.size()) == key.size());
    return key;
}

int key_order(const Key& a, const Key& b)
{
    const int c = a.compare(b);
    return c < 0 ? CSTR_LESS_THAN : c > 0 ? CSTR_GREATER_THAN
                                          : CSTR_EQUAL;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in(data, size);
    const DWORD flags = in.u32();
    const size_t split = in.byte();
    const size_t cut = in.byte();
    size_t n_a, n_b;
    const uint8_t* payload_a = in.take(split, &n_a);
    const uint8_t* payload_b = in.rest(&n_b);

    // Unterminated copies for the keys, terminated ones for the comparison.
    uint8_t* a = static_cast<uint8_t*>(std::malloc(n_a ? n_a : 1));
    uint8_t* b = static_cast<uint8_t*>(std::malloc(n_b ? n_b : 1));
    std::memcpy(a, payload_a, n_a);
    std::memcpy(b, payload_b, n_b);
    const std::string string_a(reinterpret_cast<const char*>(payload_a), n_a);
    const std::string string_b(reinterpret_cast<const char*>(payload_b), n_b);

    const Key key_a = key_of(flags, a, n_a), key_b = key_of(flags, b, n_b);
    FUZZ_CHECK(key_order(key_a, key_b) == CompareStringA(TERVIK_LANGID, flags, string_a.c_str(), -1,
                                                         string_b.c_str(), -1));

    if (cut < key_a.size()) {
        uint8_t* short_key = static_cast<uint8_t*>(std::malloc(cut ? cut : 1));
        FUZZ_CHECK(langfunc::sort_key(flags, a, n_a, short_key, cut) == key_a.size());
        FUZZ_CHECK(std::memcmp(short_key, key_a.data(), cut) == 0);
        std::free(short_key);
    }
    std::free(a);
    std::free(b);
    return 0;
}
