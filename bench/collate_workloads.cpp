// CompareStringA: std::sort over random words, comparing through the
// function pointer, with flags 0 and NORM_IGNORECASE.  The system sorts by
// its own linguistic rules, so where its result differs from tervik's the
// difference is by design; the table-weighted loop must agree with tervik on
// every pair, as the words hold no apostrophe or hyphen-minus (word sort and
// string sort are then the same).
#include "reference.h"
#include "text.h"
#include "workload.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {
namespace {

// Russian: the system compares these Windows-1251 bytes as Cyrillic.
constexpr LCID kLocale = 0x0419;

// The weight of each byte, read from tervik by ordering the 256 one-byte
// strings under `flags`; bytes that compare equal share a weight.
bool read_weights(CompareFn compare, DWORD flags, ByteMap& weight)
{
    std::vector<unsigned char> bytes(256);
    for (int c = 0; c < 256; ++c) bytes[c] = static_cast<unsigned char>(c);
    auto order = [=](unsigned char a, unsigned char b) {
        return compare(kLocale, flags | SORT_STRINGSORT, reinterpret_cast<const char*>(&a), 1,
                       reinterpret_cast<const char*>(&b), 1);
    };
    std::sort(bytes.begin(), bytes.end(), [&](unsigned char a, unsigned char b) { return order(a, b) == CSTR_LESS_THAN; });
    int rank = 0;
    for (int i = 0; i < 256; ++i) {
        if (i > 0 && order(bytes[i - 1], bytes[i]) != CSTR_EQUAL) ++rank;
        weight[bytes[i]] = static_cast<uint8_t>(rank);
    }
    // The loop relies on the zero byte alone weighing least.
    return bytes[0] == 0 && weight[bytes[1]] != 0;
}

Agreement check(const Context& context, const Words& words, DWORD flags, const ByteMap& weight)
{
    Agreement agreement;
    agreement.what = "pairs";
    agreement.design_note = "the system's linguistic order";
    CompareFn tervik = context.api.tervik.CompareStringA;
    CompareFn system = context.api.system.CompareStringA;
    for (size_t i = 0; i + 1 < words.word.size(); ++i) {
        const char* a = words.word[i];
        const char* b = words.word[i + 1];
        int t = tervik(kLocale, flags, a, -1, b, -1);
        int s = system(kLocale, flags, a, -1, b, -1);
        int l = weighted_compare(weight, a, b);
        char where[96];
        std::snprintf(where, sizeof where, "pair %zu: tervik %d, loop %d", i, t, l);
        agreement.add(t == s, t == l, where);
    }
    return agreement;
}

// The weights of the loop, or a skipped row when tervik's order of the
// single bytes cannot give them.
bool weights_or_skip(const Context& context, const std::string& name, DWORD flags, ByteMap& weight)
{
    if (read_weights(context.api.tervik.CompareStringA, flags, weight)) return true;
    context.report.skip(name, "in tervik's order of the single bytes the zero byte is not alone the least");
    return false;
}

void sort_words(const Context& context, const Words& words, DWORD flags)
{
    std::string name = "CompareStringA sort " + std::to_string(words.word.size() / 1000) + "k words" +
                       (flags ? " ignorecase" : "");
    CompareFn tervik = context.api.tervik.CompareStringA;
    CompareFn system = context.api.system.CompareStringA;
    if (!context.wanted(name)) return;
    ByteMap weight;
    if (!weights_or_skip(context, name, flags, weight)) return;
    Agreement agreement = check(context, words, flags, weight);
    agreement.print(name.c_str());

    std::vector<const char*> t, s, l;
    auto reset = [&words](std::vector<const char*>& work) {
        return [&words, target = &work] { *target = words.word; };
    };
    auto by = [flags](CompareFn compare) {
        return [=](const char* a, const char* b) { return compare(kLocale, flags, a, -1, b, -1) == CSTR_LESS_THAN; };
    };
    Job job;
    job.row = make_row(name, "kword/s", words.word.size() / 1e3);
    job.row.path = path_up_to(langfunc::InstructionSet::Sse2);
    job.row.want_vs_loop = 0.9;
    job.tervik = {[&] { std::sort(t.begin(), t.end(), by(tervik)); }, reset(t)};
    job.system = {[&] { std::sort(s.begin(), s.end(), by(system)); }, reset(s)};
    job.loop = {[&] {
                    std::sort(l.begin(), l.end(), [&](const char* a, const char* b) {
                        return weighted_compare(weight, a, b) == CSTR_LESS_THAN;
                    });
                },
                reset(l)};
    measure(context, job, agreement);
}

// Short pairs as a host compares keys: 4,096 pairs of 8-32 bytes cut from
// the text (which holds no apostrophe or hyphen-minus), each compared with
// a copy that is equal (a quarter), differs in one byte at a random place,
// or is cut short there.
struct Pairs {
    Pieces first;
    std::string second_arena;
};

Pairs make_pairs(uint64_t seed)
{
    Pairs pairs;
    pairs.first = cut_pieces(cyrillic_latin_text(1u << 20, seed), 4096, 8, 32, seed);
    pairs.second_arena = pairs.first.arena;
    Random random(seed);
    for (size_t i = 0; i < pairs.first.offset.size(); ++i) {
        char* second = &pairs.second_arena[pairs.first.offset[i]];
        uint32_t place = random.below(pairs.first.length[i]);
        switch (random.below(4)) {
        case 0: break;
        case 1: second[place] = static_cast<char>('a' + random.below(26)); break;
        case 2: second[place] = static_cast<char>(0xE0 + random.below(32)); break;
        default: second[place] = 0; break;
        }
    }
    return pairs;
}

void short_pairs(const Context& context, const Pairs& pairs, DWORD flags)
{
    std::string name = std::string("CompareStringA 8-32 byte pairs") + (flags ? " ignorecase" : "");
    CompareFn tervik = context.api.tervik.CompareStringA;
    CompareFn system = context.api.system.CompareStringA;
    if (!context.wanted(name)) return;
    ByteMap weight;
    if (!weights_or_skip(context, name, flags, weight)) return;
    const Pieces& first = pairs.first;
    auto second = [&](size_t i) { return pairs.second_arena.data() + first.offset[i]; };
    Agreement agreement;
    agreement.what = "pairs";
    agreement.design_note = "the system's linguistic order";
    for (size_t i = 0; i < first.offset.size(); ++i) {
        const char* a = first.arena.data() + first.offset[i];
        int t = tervik(kLocale, flags, a, -1, second(i), -1);
        int s = system(kLocale, flags, a, -1, second(i), -1);
        int l = weighted_compare(weight, a, second(i));
        char where[96];
        std::snprintf(where, sizeof where, "pair %zu: tervik %d, loop %d", i, t, l);
        agreement.add(t == s, t == l, where);
    }
    agreement.print(name.c_str());

    auto pass = [&](CompareFn compare) {
        long sum = 0;
        for (size_t i = 0; i < first.offset.size(); ++i)
            sum += compare(kLocale, flags, first.arena.data() + first.offset[i], -1, second(i), -1);
        sink = sink + sum;
    };
    Job job;
    job.row = make_row(name, "Mcall/s", first.offset.size() / 1e6);
    job.row.path = path_up_to(langfunc::InstructionSet::Sse2);
    job.row.want_vs_loop = 0.9;
    job.tervik = {[&] { pass(tervik); }, {}};
    job.system = {[&] { pass(system); }, {}};
    job.loop = {[&] {
                    long sum = 0;
                    for (size_t i = 0; i < first.offset.size(); ++i)
                        sum += weighted_compare(weight, first.arena.data() + first.offset[i], second(i));
                    sink = sink + sum;
                },
                {}};
    measure(context, job, agreement);
}

}  // namespace

void run_collate_workloads(const Context& context)
{
    Words words;
    make_words(words, context.settings.quick ? 20000 : 200000, 6);
    sort_words(context, words, 0);
    sort_words(context, words, NORM_IGNORECASE);
    const Pairs pairs = make_pairs(8);
    short_pairs(context, pairs, 0);
    short_pairs(context, pairs, NORM_IGNORECASE);
}

}  // namespace bench
