// Both conversions of 100 MB of Lithuanian text (8% of it outside ASCII)
// against the peer a Linux user would pick, glibc's iconv(3) between CP1257
// and UTF-16LE, in the same process on the same bytes; best of 5 passes.
#include "conversions.h"

#include <iconv.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "langfunc.h"
#include "text.h"

namespace {

// Keeps the shortest of the five rounds, since other activity on the machine can only lengthen
// one. The start value of 1e30 seconds loses to any real round.
template <typename Pass>
double best_seconds(Pass pass)
{
    using Clock = std::chrono::steady_clock;
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
        const auto start = Clock::now();
        pass();
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        if (elapsed < best) best = elapsed;
    }
    return best;
}

// One iconv conversion of all of `in` into `out`; false if iconv fails.
bool convert(const char* to, const char* from, const char* in, size_t in_bytes, char* out, size_t out_bytes)
{
    // iconv_open takes the target encoding first and the source second.
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    // iconv's interface wants a non-const pointer, though it only reads the input.
    char* src = const_cast<char*>(in);
    // iconv advances the pointers and counts it is given; these are local copies, so the caller
    // can repeat the call with the same buffers. Input left over counts as failure too.
    const bool done = iconv(cd, &src, &in_bytes, &out, &out_bytes) != static_cast<size_t>(-1) && in_bytes == 0;
    iconv_close(cd);
    return done;
}

}  // namespace

void report_conversions()
{
    const std::string text = bench::lithuanian_text(100u << 20, 0.08, 7);
    // 100 MiB is 104857600 bytes, which fits the int lengths of the Windows functions.
    const int n = static_cast<int>(text.size());
    std::vector<WCHAR> wide(text.size());
    std::string narrow(text.size(), '\0');
    MultiByteToWideChar(1257, 0, text.data(), n, wide.data(), n);
    char* const wide_bytes = reinterpret_cast<char*>(wide.data());

    const double widen = best_seconds([&] { MultiByteToWideChar(1257, 0, text.data(), n, wide.data(), n); });
    const double narrow_s =
        best_seconds([&] { WideCharToMultiByte(1257, 0, wide.data(), n, &narrow[0], n, nullptr, nullptr); });
    // The result is gathered with &=, so one failed round out of the five is enough to spoil it.
    bool ok = true;
    // Each character takes two bytes, hence twice the text's size. Naming the byte order in
    // UTF-16LE keeps iconv from adding a byte order mark, which would not fit.
    const double iconv_widen =
        best_seconds([&] { ok &= convert("UTF-16LE", "CP1257", text.data(), text.size(), wide_bytes, 2 * text.size()); });
    const double iconv_narrow =
        best_seconds([&] { ok &= convert("CP1257", "UTF-16LE", wide_bytes, 2 * text.size(), &narrow[0], text.size()); });
    // iconv's narrowing read what its widening left in `wide`, so equality with the text proves
    // the whole round trip.
    if (!ok || narrow != text) std::printf("\niconv's conversion failed or differs\n");

    const double mb = text.size() / 1e6;
    std::printf("\nconversions of %.0f MB of Lithuanian text (8%% non-ASCII), MB/s of CP1257 text, best of 5\n\n", mb);
    std::printf("| %-40s | %9s | %9s | %7s |\n", "conversion", "tervik", "iconv(3)", "ratio");
    std::printf("|------------------------------------------|----------:|----------:|--------:|\n");
    // The ratio divides iconv's time by tervik's: 0.20 s against 0.05 s gives 4.0, and above 1
    // tervik is faster.
    std::printf("| %-40s | %9.0f | %9.0f | %7.1f |\n", "CP1257 to UTF-16LE (MultiByteToWideChar)", mb / widen,
                mb / iconv_widen, iconv_widen / widen);
    std::printf("| %-40s | %9.0f | %9.0f | %7.1f |\n", "UTF-16LE to CP1257 (WideCharToMultiByte)", mb / narrow_s,
                mb / iconv_narrow, iconv_narrow / narrow_s);
}
