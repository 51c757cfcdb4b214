// CompareStringA over any two strings, counts, flags and locales.  Oracles:
// the result is 1, 2 or 3; swapping the strings swaps the answer (the two
// results add up to 4); a string equals itself; the locale and every flag
// bit but NORM_IGNORECASE and SORT_STRINGSORT change nothing; any negative
// count reads as -1; under NORM_IGNORECASE a string equals its upper-cased
// copy.  Each string lies in an allocation that ends where its count or its
// terminator says the comparison must stop.
#include "fuzz_input.h"
#include "langfunc.h"

using namespace tervik_fuzz;

namespace {

int compare(DWORD flags, CountedText<char>& a, CountedText<char>& b, LCID locale = TERVIK_LANGID)
{
    const int result = CompareStringA(locale, flags, a.data(), a.count(), b.data(), b.count());
    FUZZ_CHECK(result >= 1 && result <= 3);
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in(data, size);
    const DWORD flags = in.u32();
    const LCID locale = in.u32();
    const CountKind kind_a = count_kind(in.byte()), kind_b = count_kind(in.byte());
    const uint32_t noise_a = in.u32(), noise_b = in.u32();
    const size_t split = in.byte();
    size_t n_a, n_b;
    const uint8_t* payload_a = in.take(split, &n_a);
    const uint8_t* payload_b = in.rest(&n_b);

    CountedText<char> a(payload_a, n_a, kind_a, noise_a);
    CountedText<char> b(payload_b, n_b, kind_b, noise_b);
    const DWORD read_flags = flags & (NORM_IGNORECASE | SORT_STRINGSORT);

    const int ab = compare(read_flags, a, b);
    FUZZ_CHECK(compare(read_flags, b, a) + ab == 4);
    FUZZ_CHECK(compare(flags, a, b, locale) == ab);
    FUZZ_CHECK(compare(read_flags, a, a) == 2);

    // Any negative count is -1.
    if (a.count() < 0) {
        CountedText<char> a1(payload_a, n_a, CountKind::MinusOne, 0);
        FUZZ_CHECK(compare(read_flags, a1, b) == ab);
    }

    // Folding case through the upper-case mapping leaves a string equal to
    // itself under NORM_IGNORECASE.
    CountedText<char> folded(payload_a, n_a, kind_a, noise_a);
    if (folded.data() && folded.used()) CharUpperBuffA(folded.data(), DWORD(folded.used()));
    FUZZ_CHECK(compare(read_flags | NORM_IGNORECASE, a, folded) == 2);
    FUZZ_CHECK(compare(read_flags | NORM_IGNORECASE, folded, b) == compare(read_flags | NORM_IGNORECASE, a, b));
    return 0;
}
