// MultiByteToWideChar and WideCharToMultiByte over any text, code page,
// counts, capacities and default byte.  Oracles: refused code pages give 0
// and touch nothing; the result is the count the rules give and never above
// the capacity; nothing is written past it; bytes to UTF-16 and back is the
// identity; a code unit that comes back as a different one was replaced by
// the default byte, and the used-default flag says so.
#include <climits>

#include "fuzz_input.h"
#include "langfunc.h"

using namespace tervik_fuzz;

namespace {

UINT pick_code_page(Reader& in)
{
    static constexpr UINT kPages[] = {0, TERVIK_CODE_PAGE, 0, TERVIK_CODE_PAGE, 1, 2, 3, 775, 1251, 65001, 1252};
    const uint32_t raw = in.u32();
    return in.flag() ? kPages[raw % (sizeof kPages / sizeof kPages[0])] : raw;
}

bool accepted(UINT code_page) { return code_page == 0 || code_page == TERVIK_CODE_PAGE; }

// Capacities: 0 (count only), small positive, INT_MAX over a buffer that is
// large enough anyway, or negative.
int pick_capacity(Reader& in, size_t needed, size_t* room)
{
    const uint8_t how = in.byte() % 4;
    const uint32_t raw = in.u32();
    int capacity = 0;
    if (how == 1) capacity = int(raw % (needed + 2));
    if (how == 2) capacity = INT_MAX;
    if (how == 3) capacity = int(raw | 0x80000000u);
    *room = capacity <= 0 ? 0 : capacity == INT_MAX ? needed
                                                    : size_t(capacity);
    return capacity;
}

// The count a conversion of `used` elements (plus the terminator when the
// source is terminated and its count is -1) gives for a capacity.
int expected_count(int source_count, size_t used, bool terminated, int capacity)
{
    if (capacity < 0 || source_count == 0 || source_count < -1) return 0;
    const size_t units = source_count == -1 ? used + (terminated ? 1 : 0) : size_t(source_count);
    return capacity == 0 || size_t(capacity) >= units ? int(units) : capacity;
}

WCHAR to_unit(unsigned char b)
{
    const char in = char(b);
    WCHAR out = 0;
    FUZZ_CHECK(MultiByteToWideChar(0, 0, &in, 1, &out, 1) == 1);
    return out;
}

void check_to_wide(Reader& in, const uint8_t* payload, size_t n)
{
    const UINT code_page = pick_code_page(in);
    const DWORD flags = in.u32();
    CountedText<char> source(payload, n, count_kind(in.byte()), in.u32());
    // A positive count must not reach past the source: a zero byte does not end it.
    if (source.kind() == CountKind::Beyond) return;
    size_t room;
    const int capacity = pick_capacity(in, source.used() + 1, &room);
    Fenced<WCHAR> target(room);
    const int result = MultiByteToWideChar(code_page, flags, source.data(), source.count(),
                                           capacity ? target.data() : nullptr, capacity);
    if (!accepted(code_page)) {
        FUZZ_CHECK(result == 0 && target.untouched_from(0));
        return;
    }
    FUZZ_CHECK(result == expected_count(source.count(), source.used(), source.terminated(), capacity));
    const size_t stored = capacity > 0 ? size_t(result) : 0;
    FUZZ_CHECK(target.untouched_from(stored));

    // And back: every byte returns, and none needs the default.
    for (size_t i = 0; i < stored; ++i) FUZZ_CHECK(target[i] == to_unit(i < source.length() ? payload[i] : 0));
    if (stored == 0) return;
    Exact wide(target.data(), stored * sizeof(WCHAR));
    Fenced<char> back(stored);
    BOOL used_default = 7;
    FUZZ_CHECK(WideCharToMultiByte(code_page, 0, reinterpret_cast<LPCWSTR>(wide.bytes()), int(stored),
                                   back.data(), int(stored), nullptr, &used_default) == int(stored));
    FUZZ_CHECK(used_default == 0);
    for (size_t i = 0; i < stored; ++i) FUZZ_CHECK(uint8_t(back[i]) == (i < source.length() ? payload[i] : 0));
    FUZZ_CHECK(back.untouched_from(stored));
}

void check_to_bytes(Reader& in, const uint8_t* payload, size_t n)
{
    const UINT code_page = pick_code_page(in);
    const DWORD flags = in.u32();
    CountedText<WCHAR> source(payload, n, count_kind(in.byte()), in.u32());
    if (source.kind() == CountKind::Beyond) return;  // as above
    size_t room;
    const int capacity = pick_capacity(in, source.used() + 1, &room);
    const uint8_t default_how = in.byte() % 3;
    Exact default_byte(1);
    default_byte.bytes()[0] = in.byte();
    const char* default_char = default_how == 0 ? nullptr : default_byte.chars();
    const unsigned char stand_in = default_char ? default_byte.bytes()[0] : '?';
    const bool ask_used = default_how != 2 || in.flag();
    BOOL used_default = 7;

    Fenced<char> target(room);
    const int result = WideCharToMultiByte(code_page, flags, source.data(), source.count(),
                                           capacity ? target.data() : nullptr, capacity, default_char,
                                           ask_used ? &used_default : nullptr);
    if (!accepted(code_page)) {
        FUZZ_CHECK(result == 0 && target.untouched_from(0) && used_default == 7);
        return;
    }
    FUZZ_CHECK(result == expected_count(source.count(), source.used(), source.terminated(), capacity));
    const size_t stored = capacity > 0 ? size_t(result) : 0;
    FUZZ_CHECK(target.untouched_from(stored));

    bool replaced = false;
    const WCHAR* units = reinterpret_cast<const WCHAR*>(payload);
    for (size_t i = 0; i < stored; ++i) {
        WCHAR u;
        if (i < source.length()) __builtin_memcpy(&u, units + i, sizeof u);
        else u = 0;
        const unsigned char b = uint8_t(target[i]);
        if (to_unit(b) == u) continue;
        FUZZ_CHECK(b == stand_in);
        replaced = true;
    }
    if (ask_used) FUZZ_CHECK(used_default == (replaced ? -1 : 0));
}

}  // namespace

// The first kArgumentBytes bytes choose the arguments, the rest is the text.
constexpr size_t kArgumentBytes = 40;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const size_t head = size < kArgumentBytes ? size : kArgumentBytes;
    Reader args(data, head);
    const uint8_t* payload = data + head;
    const size_t n = size - head;
    if (args.flag()) check_to_wide(args, payload, n);
    else check_to_bytes(args, payload, n);
    return 0;
}
