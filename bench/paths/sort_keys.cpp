// Sort keys over the words of the sort workload (200,000 random words of 3
// to 12 bytes), for each flag set, as bytes of text (terminators not
// counted) and keys per second; and over the same words with a hyphen-minus
// or an apostrophe in every fourth, which takes the key's second pass.  A
// column for each set the CPU has: keys of short texts look their weights
// up by byte permutes on AVX-512, one by one below it.
#include "sort_keys.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../../src/collate/sort_key.h"
#include "instruction_set_testing.h"
#include "langfunc.h"
#include "text.h"

namespace {

// Best of 7 passes over all the words, in seconds.
double best_pass(const std::vector<const char*>& words, DWORD flags, std::vector<uint8_t>& keys)
{
    using Clock = std::chrono::steady_clock;
    double best = 1e30;
    for (int round = 0; round < 7; ++round) {
        const auto start = Clock::now();
        uint8_t* at = keys.data();
        for (const char* w : words)
            at += langfunc::sort_key(flags, reinterpret_cast<const uint8_t*>(w), langfunc::kTerminated, at,
                                     keys.data() + keys.size() - at);
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        if (elapsed < best) best = elapsed;
    }
    return best;
}

using langfunc::InstructionSet;

// Best of 7 passes over all the words, in seconds, each key made with the
// word's length and a capacity of exactly TERVIK_SORT_KEY_SIZE(n) (2n + 2)
// as a caller that sizes its keys gives it; `key_bytes` gets the keys' total
// size.
double best_exact_pass(const std::vector<const char*>& words, const std::vector<size_t>& lengths,
                       std::vector<uint8_t>& keys, size_t& key_bytes)
{
    using Clock = std::chrono::steady_clock;
    double best = 1e30;
    for (int round = 0; round < 7; ++round) {
        const auto start = Clock::now();
        uint8_t* at = keys.data();
        key_bytes = 0;
        for (size_t i = 0; i < words.size(); ++i) {
            key_bytes += langfunc::sort_key(0, reinterpret_cast<const uint8_t*>(words[i]), lengths[i], at,
                                            2 * lengths[i] + 2);
            at += 2 * lengths[i] + 2;
        }
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        if (elapsed < best) best = elapsed;
    }
    return best;
}

template <typename Each>
void for_each_set(Each each)
{
    const InstructionSet best = langfunc::supported_instruction_set();
    for (auto set = InstructionSet::Scalar; set <= best; set = static_cast<InstructionSet>(int(set) + 1)) each(set);
}

void report(const char* name, const bench::Words& words)
{
    size_t text_bytes = 0;
    for (const char* w : words.word) text_bytes += std::strlen(w);
    std::vector<uint8_t> keys(2 * words.arena.size() + 2);
    const struct {
        DWORD flags;
        const char* name;
    } kinds[] = {{0, "word sort"},
                 {NORM_IGNORECASE, "word sort, ignore case"},
                 {SORT_STRINGSORT, "string sort"},
                 {NORM_IGNORECASE | SORT_STRINGSORT, "string sort, ignore case"}};
    for (const auto& kind : kinds) {
        std::printf("| %-26s | %-24s |", name, kind.name);
        for_each_set([&](InstructionSet set) {
            langfunc::testing::use_instruction_set(set);
            std::printf(" %8.0f |", text_bytes / best_pass(words.word, kind.flags, keys) / 1e6);
        });
        std::printf("\n");
    }
}

// Word sort keys of 1 M words, each at its exact size: millions of keys a
// second, and the bytes of key for each byte of text.
void report_exact_keys()
{
    bench::Words words;
    bench::make_words(words, 1000000, 9);
    std::vector<size_t> lengths;
    size_t text_bytes = 0;
    for (const char* w : words.word) text_bytes += lengths.emplace_back(std::strlen(w));
    std::vector<uint8_t> keys(2 * words.arena.size() + 2);
    std::printf("\nword sort keys of 1 M words at their exact size (2n + 2), M keys/s, best of 7 passes\n\n|");
    for_each_set([](InstructionSet set) { std::printf(" %8s |", langfunc::instruction_set_name(set)); });
    std::printf(" key bytes / text byte |\n|");
    for_each_set([](InstructionSet) { std::printf("---------:|"); });
    std::printf("----------------------:|\n|");
    size_t key_bytes = 0;
    for_each_set([&](InstructionSet set) {
        langfunc::testing::use_instruction_set(set);
        std::printf(" %8.1f |", words.word.size() / best_exact_pass(words.word, lengths, keys, key_bytes) / 1e6);
    });
    std::printf(" %21.3f |\n", double(key_bytes) / text_bytes);
}

}  // namespace

void report_sort_keys()
{
    bench::Words words;
    bench::make_words(words, 200000, 6);
    std::printf("\nsort keys (sort_key), MB/s of text without terminators, best of 7 passes\n\n");
    std::printf("| %-26s | %-24s |", "words", "flags");
    for_each_set([](InstructionSet set) { std::printf(" %8s |", langfunc::instruction_set_name(set)); });
    std::printf("\n|----------------------------|--------------------------|");
    for_each_set([](InstructionSet) { std::printf("---------:|"); });
    std::printf("\n");
    report("sort workload, 200k words", words);
    // Every fourth word with a sign in its middle, the rest as they were.
    bench::Words signed_words;
    for (size_t i = 0; i < words.word.size(); ++i) {
        std::string w = words.word[i];
        if (i % 4 == 0) w.insert(w.size() / 2, 1, i % 8 == 0 ? '-' : '\'');
        signed_words.arena += w + '\0';
    }
    for (size_t at = 0; at < signed_words.arena.size(); at += std::strlen(&signed_words.arena[at]) + 1)
        signed_words.word.push_back(&signed_words.arena[at]);
    report("the same, 1 in 4 signed", signed_words);
    report_exact_keys();
    langfunc::testing::use_instruction_set(langfunc::supported_instruction_set());
}
