// std::sort of the sort workload's 200,000 random words by CompareStringA
// (called through a pointer, as a host calls the DLL's export), with flags 0
// and NORM_IGNORECASE, on each set the CPU has, beside the same sort by a
// loop that compares the strings by a 256-entry weight table and stops at
// the first difference (tervik_bench's loop).  In the Windows trees the
// library is the DLL's sources with its entry in assembly, so the columns are
// the DLL's paths.  Each figure is the median of 7 rounds, a round sorting
// once by the loop and once by each set, so that the machine's load falls on
// all of them alike.
#include "collate_sorts.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <iterator>
#include <vector>

#include "instruction_set_testing.h"
#include "langfunc.h"
#include "text.h"

namespace {

using langfunc::InstructionSet;
using Weights = uint8_t[256];

constexpr int kRounds = 7;

// The weight of each byte, read from the comparison by ordering the 256
// one-byte strings; bytes that compare equal share a weight, and only the
// zero byte weighs 0, as the words hold neither apostrophe nor hyphen-minus.
void read_weights(DWORD flags, Weights& weight)
{
    auto order = [flags](unsigned char a, unsigned char b) {
        return CompareStringA(0, flags | SORT_STRINGSORT, reinterpret_cast<const char*>(&a), 1,
                              reinterpret_cast<const char*>(&b), 1);
    };
    std::vector<unsigned char> bytes(256);
    for (int c = 0; c < 256; ++c) bytes[c] = static_cast<unsigned char>(c);
    std::sort(bytes.begin(), bytes.end(), [&](unsigned char a, unsigned char b) { return order(a, b) == CSTR_LESS_THAN; });
    int rank = 0;
    for (int i = 0; i < 256; ++i) {
        if (i > 0 && order(bytes[i - 1], bytes[i]) != CSTR_EQUAL) ++rank;
        weight[bytes[i]] = static_cast<uint8_t>(rank);
    }
}

__attribute__((noinline)) int weighted_compare(const Weights& weight, const char* first, const char* second)
{
    auto* a = reinterpret_cast<const unsigned char*>(first);
    auto* b = reinterpret_cast<const unsigned char*>(second);
    while (weight[*a] == weight[*b] && *a) ++a, ++b;
    const int difference = weight[*a] - weight[*b];
    return difference < 0 ? CSTR_LESS_THAN : difference > 0 ? CSTR_GREATER_THAN
                                                            : CSTR_EQUAL;
}

decltype(&CompareStringA) volatile compare_string = CompareStringA;

template <class Less>
double seconds_to_sort(const std::vector<const char*>& words, std::vector<const char*>& work, Less less)
{
    using Clock = std::chrono::steady_clock;
    work = words;
    const auto start = Clock::now();
    std::sort(work.begin(), work.end(), less);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

void report_collate_sorts()
{
    bench::Words words;
    bench::make_words(words, 200000, 6);
    std::vector<InstructionSet> sets;
    for (InstructionSet set : langfunc::kInstructionSets)
        if (set <= langfunc::supported_instruction_set()) sets.push_back(set);

    std::printf("\nstd::sort of 200k words, kword/s, median of %d interleaved rounds; in brackets the\n"
                "throughput over that of the same sort by the table-weighted loop\n\n",
                kRounds);
    std::printf("| %-16s | %9s |", "flags", "loop");
    for (InstructionSet set : sets) std::printf(" %16s |", langfunc::instruction_set_name(set));
    std::printf("\n|------------------|----------:|");
    for (size_t k = 0; k < sets.size(); ++k) std::printf("-----------------:|");
    std::printf("\n");
    std::vector<const char*> work;
    const double kwords = words.word.size() / 1e3;
    for (DWORD flags : {DWORD{0}, DWORD{NORM_IGNORECASE}}) {
        Weights weight;
        read_weights(flags, weight);
        std::vector<double> loop;
        std::vector<std::vector<double>> by_set(sets.size());
        for (int round = 0; round < kRounds; ++round) {
            loop.push_back(seconds_to_sort(words.word, work, [&](const char* a, const char* b) {
                return weighted_compare(weight, a, b) == CSTR_LESS_THAN;
            }));
            for (size_t k = 0; k < sets.size(); ++k) {
                langfunc::testing::use_instruction_set(sets[k]);
                by_set[k].push_back(seconds_to_sort(words.word, work, [&](const char* a, const char* b) {
                    return compare_string(0, flags, a, -1, b, -1) == CSTR_LESS_THAN;
                }));
            }
        }
        const double loop_seconds = median(loop);
        std::printf("| %-16s | %9.0f |", flags ? "NORM_IGNORECASE" : "0", kwords / loop_seconds);
        for (const auto& seconds : by_set)
            std::printf(" %9.0f (%.2f) |", kwords / median(seconds), loop_seconds / median(seconds));
        std::printf("\n");
    }
}
