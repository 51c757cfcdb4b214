// The letter classes: one pass asks about each of the 256 bytes once.  The
// one difference by design is µ (0xB5), a small letter to the system and no
// letter in tervik's tables.
#include "reference.h"
#include "workload.h"

#include <cstdio>

namespace bench {
namespace {

struct Test {
    const char* name;
    ClassFn Functions::*function;
};

const Test kTests[] = {
    {"IsCharAlphaA", &Functions::IsCharAlphaA},
    {"IsCharUpperA", &Functions::IsCharUpperA},
    {"IsCharLowerA", &Functions::IsCharLowerA},
};

bool micro_sign(unsigned char input, unsigned char, unsigned char) { return input == 0xB5; }

// Compares truth, not values: tervik's true is -1, the system's 1.
Agreement check(const Context& context, const Test& test)
{
    Agreement agreement;
    agreement.what = "bytes";
    agreement.design_note = "0xB5 is no letter here";
    for (int c = 0; c < 256; ++c) {
        bool t = (context.api.tervik.*test.function)(static_cast<CHAR>(c)) != 0;
        bool s = (context.api.system.*test.function)(static_cast<CHAR>(c)) != 0;
        char where[64];
        std::snprintf(where, sizeof where, "0x%02X: tervik %d, system %d", c, t, s);
        agreement.add(t == s, micro_sign(static_cast<unsigned char>(c), t, s), where);
    }
    return agreement;
}

long ask_all(ClassFn function)
{
    long sum = 0;
    for (int c = 0; c < 256; ++c) sum += function(static_cast<CHAR>(c));
    return sum;
}

void classify(const Context& context, const Test& test)
{
    std::string name = std::string(test.name) + " 256 bytes";
    ClassFn tervik = context.api.tervik.*test.function;
    ClassFn system = context.api.system.*test.function;
    if (!context.wanted(name)) return;
    Agreement agreement = check(context, test);
    agreement.print(name.c_str());

    static int32_t truth[256];
    for (int c = 0; c < 256; ++c) truth[c] = tervik(static_cast<CHAR>(c));
    Job job;
    job.row = make_row(name, "Mcall/s", 256 / 1e6);
    job.tervik = {[=] { sink = sink + ask_all(tervik); }, {}};
    job.system = {[=] { sink = sink + ask_all(system); }, {}};
    job.loop = {[] { sink = sink + sum_truths(truth, all_bytes(), 256); }, {}};
    measure(context, job, agreement);
}

}  // namespace

void run_class_workloads(const Context& context)
{
    for (const Test& test : kTests) classify(context, test);
}

}  // namespace bench
