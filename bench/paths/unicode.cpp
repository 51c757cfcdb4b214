// libtervik's crossing between UTF-8 and code page 1257, both ways, against
// glibc's iconv(3) between UTF-8 and CP1257 in the same process on the same
// bytes, on 1 MiB and on 100 MiB of Lithuanian text (8% of its CP1257 bytes
// outside ASCII); and the sort key of UTF-8 text, of the sort workload's
// words and of lines of that text.  The library is the shared one, on the
// best instruction set the CPU has.
#include "unicode.h"

#include <iconv.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "tervik.h"
#include "text.h"

namespace {

// The fastest round is kept, not the mean, since other work on the machine tends to lengthen a
// pass. With rounds at 0 nothing runs and the starting 1e30 comes back.
template <typename Pass>
double best_seconds(Pass pass, int rounds)
{
    using Clock = std::chrono::steady_clock;
    double best = 1e30;
    for (int round = 0; round < rounds; ++round) {
        const auto start = Clock::now();
        pass();
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        if (elapsed < best) best = elapsed;
    }
    return best;
}

// One iconv conversion of all of `in`; the bytes made, or 0 if it failed.
size_t iconv_all(iconv_t cd, const std::string& in, std::string& out)
{
    // With null buffers iconv only returns the descriptor to its initial state, so each pass over
    // a reused descriptor starts alike, even after one that failed midway.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    char* dst = &out[0];
    size_t in_left = in.size(), out_left = out.size();
    // An output buffer that is too short also counts as failure, as iconv then returns -1. On
    // success out_left holds the unused room, so the bytes made are the capacity minus that.
    if (iconv(cd, &src, &in_left, &dst, &out_left) == static_cast<size_t>(-1) || in_left != 0) return 0;
    return out.size() - out_left;
}

void report_crossing(size_t size, int rounds)
{
    const std::string host = bench::lithuanian_text(size, 0.08, 7);
    // Three UTF-8 bytes per host byte is the worst case, reached by characters such as the euro
    // sign. The resize below cuts off the spare room, so that later sizes count text only.
    std::string utf8(3 * host.size() + 1, '\0'), back(host.size() + 1, '\0');
    utf8.resize(tervik_host_to_utf8(host.data(), host.size(), &utf8[0], utf8.size()));
    iconv_t to_host = iconv_open("CP1257", "UTF-8"), to_utf8 = iconv_open("UTF-8", "CP1257");
    std::string iconv_out(utf8.size() + 1, '\0');
    // Each direction must give the exact length and bytes of the other text. One buffer serves
    // both, because the first comparison is over before the second conversion overwrites it.
    const bool agree = iconv_all(to_host, utf8, iconv_out) == host.size() && iconv_out.compare(0, host.size(), host) == 0 &&
                       iconv_all(to_utf8, host, iconv_out) == utf8.size() && iconv_out.compare(0, utf8.size(), utf8) == 0;
    if (!agree) std::printf("iconv's conversion failed or differs\n");

    const double in_lib = best_seconds([&] { tervik_utf8_to_host(utf8.data(), utf8.size(), &back[0], back.size()); }, rounds);
    const double in_iconv = best_seconds([&] { iconv_all(to_host, utf8, iconv_out); }, rounds);
    const double out_lib = best_seconds([&] { tervik_host_to_utf8(host.data(), host.size(), &iconv_out[0], iconv_out.size()); }, rounds);
    const double out_iconv = best_seconds([&] { iconv_all(to_utf8, host, iconv_out); }, rounds);
    iconv_close(to_host);
    iconv_close(to_utf8);

    // Both rows divide the UTF-8 size by the time, even where UTF-8 is the output, so the
    // directions compare directly. The ratio is iconv's seconds over tervik's: 0.4 s against 0.1 s
    // prints 4.0.
    const double mb = utf8.size() / 1e6;
    std::printf("| %-28s | %8.0f MB | %9.0f | %9.0f | %6.1f |\n", "UTF-8 to CP1257", mb, mb / in_lib, mb / in_iconv,
                in_iconv / in_lib);
    std::printf("| %-28s | %8.0f MB | %9.0f | %9.0f | %6.1f |\n", "CP1257 to UTF-8", mb, mb / out_lib, mb / out_iconv,
                out_iconv / out_lib);
}

// Texts as UTF-8, each zero-terminated in one arena.
struct Utf8Texts {
    std::string arena;
    std::vector<size_t> offset;
    size_t bytes = 0;
};

Utf8Texts as_utf8(const std::vector<std::string>& host_texts)
{
    Utf8Texts texts;
    for (const std::string& h : host_texts) {
        std::string u(3 * h.size() + 1, '\0');
        u.resize(tervik_host_to_utf8(h.data(), h.size(), &u[0], u.size()));
        // Taken before the text is appended, so it points at the first byte: "ab" and "c" get
        // offsets 0 and 3, and bytes ends at 3.
        texts.offset.push_back(texts.arena.size());
        texts.arena += u;
        texts.arena += '\0';
        texts.bytes += u.size();
    }
    return texts;
}

void report_sort_key(const char* name, const Utf8Texts& texts)
{
    std::vector<unsigned char> keys(2 * texts.arena.size() + 2);
    const double seconds = best_seconds(
        [&] {
            // Every pass rewrites the keys from the start of the buffer, packed one after another:
            // the returned size moves `at` on, and the room passed shrinks by as much.
            unsigned char* at = keys.data();
            for (size_t o : texts.offset)
                at += tervik_utf8_sort_key(0, texts.arena.data() + o, TERVIK_TERMINATED, at, keys.data() + keys.size() - at);
        },
        7);
    std::printf("| %-40s | %8zu | %6.2f |\n", name, texts.offset.size(), texts.bytes / seconds / 1e9);
}

}  // namespace

void report_unicode()
{
    std::printf("\nlibtervik's UTF-8 crossing against iconv(3), Lithuanian text (8%% of its CP1257 bytes non-ASCII), "
                "MB/s of UTF-8, best of the passes\n\n");
    std::printf("| %-28s | %11s | %9s | %9s | %6s |\n", "conversion", "UTF-8", "tervik", "iconv(3)", "ratio");
    std::printf("|------------------------------|------------:|----------:|----------:|-------:|\n");
    report_crossing(1u << 20, 50);
    report_crossing(100u << 20, 5);

    bench::Words words;
    bench::make_words(words, 200000, 6);
    std::vector<std::string> word_texts(words.word.begin(), words.word.end());
    std::vector<std::string> lines;
    const std::string text = bench::lithuanian_text(16u << 20, 0.08, 9);
    // Cutting before the conversion keeps characters whole, as one byte is one character here. 16
    // MiB gives 209716 lines, the last of 16 bytes.
    for (size_t at = 0; at < text.size(); at += 80) lines.push_back(text.substr(at, 80));
    std::printf("\ntervik_utf8_sort_key in word sort, GB/s of UTF-8 text (terminators not counted), best of 7 passes\n\n");
    std::printf("| %-40s | %8s | %6s |\n", "texts", "count", "GB/s");
    std::printf("|------------------------------------------|---------:|-------:|\n");
    report_sort_key("the sort workload's words, 3-12 bytes", as_utf8(word_texts));
    report_sort_key("lines of Lithuanian text, 80 bytes", as_utf8(lines));
}
