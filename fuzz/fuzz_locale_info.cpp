// GetLocaleInfoA over any locale, type and capacity.  Every answer is checked
// against the locale data written out independently for the tests: the
// locale and type rules, the size, the bytes copied, and nothing written past
// what the call may write.
#include <cstring>

#include "expected_locale.h"
#include "fuzz_input.h"
#include "langfunc.h"

using namespace tervik_fuzz;

namespace {

const tervik_test::LocaleEntry* expected_entry(LCTYPE type)
{
    const LCTYPE t = type & 0x7FFFFFFFu;  // LOCALE_NOUSEROVERRIDE counts for nothing
    for (const auto& e : tervik_test::kLocaleEntries)
        if (e.type == t) return &e;
    return nullptr;
}

// Locales and types near the interesting values come up often; the rest of
// the 32-bit range is reached through the raw words.
LCID pick_locale(Reader& in)
{
    const uint32_t raw = in.u32();
    return in.flag() ? (raw & ~0x3FFu) | 0x27u : raw;
}

LCTYPE pick_type(Reader& in)
{
    const uint32_t raw = in.u32();
    if (!in.flag()) return raw;
    const auto& e = tervik_test::kLocaleEntries[raw % tervik_test::kLocaleEntryCount];
    return e.type | (raw & 0xF0000000u);
}

int pick_capacity(Reader& in)
{
    const int raw = static_cast<int>(in.u32());
    return in.flag() ? raw % 40 : raw;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in(data, size);
    const LCID locale = pick_locale(in);
    const LCTYPE type = pick_type(in);
    const int capacity = pick_capacity(in);

    const auto* entry = expected_entry(type);
    const bool accepted = (locale & 0x3FF) == 0x27 && entry != nullptr;
    // A buffer of exactly what the call may write, fenced; huge capacities
    // still may write no more than the entry's size.
    const size_t room = capacity <= 0 ? 0 : capacity < 64 ? size_t(capacity)
                                                          : 64;
    Fenced<char> out(room);
    const int result = GetLocaleInfoA(locale, type, capacity > 0 ? out.data() : nullptr, capacity);

    if (!accepted) {
        FUZZ_CHECK(result == 0);
        FUZZ_CHECK(out.untouched_from(0));
        return 0;
    }
    const int expected = capacity <= 0 ? entry->size : capacity < entry->size ? capacity
                                                                              : entry->size;
    FUZZ_CHECK(result == expected);
    if (capacity > 0) FUZZ_CHECK(std::memcmp(out.data(), entry->value, size_t(result)) == 0);
    FUZZ_CHECK(out.untouched_from(capacity > 0 ? size_t(result) : 0));
    return 0;
}
