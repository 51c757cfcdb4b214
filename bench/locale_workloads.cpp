// GetLocaleInfoA: one pass asks for each of the 110 types once, locale
// 0x0427, into a buffer large enough for every answer.  The system answers
// from its own Lithuanian data, so its texts differ by design; the check
// counts the types whose bytes differ.
#include "reference.h"
#include "types.h"
#include "workload.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace bench {
namespace {

constexpr int kBufferSize = 256;

std::vector<LCTYPE> all_types()
{
    std::vector<LCTYPE> types;
    for (LCTYPE t = 0x01; t <= 0x5A; ++t) types.push_back(t);
    for (LCTYPE t = 0x1001; t <= 0x1014; ++t) types.push_back(t);
    return types;
}

Agreement check(const Context& context, const std::vector<LCTYPE>& types, std::vector<std::string>& entries)
{
    Agreement agreement;
    agreement.what = "types";
    agreement.design_note = "the system's own locale data";
    for (LCTYPE type : types) {
        char t[kBufferSize] = {}, s[kBufferSize] = {};
        int tn = context.api.tervik.GetLocaleInfoA(TERVIK_LANGID, type, t, kBufferSize);
        int sn = context.api.system.GetLocaleInfoA(TERVIK_LANGID, type, s, kBufferSize);
        entries.emplace_back(t);
        char where[64];
        std::snprintf(where, sizeof where, "type 0x%04lX: tervik answered %d", type, tn);
        bool same = tn == sn && std::memcmp(t, s, kBufferSize) == 0;
        agreement.add(same, tn > 0, where);  // tervik must answer every type
    }
    return agreement;
}

}  // namespace

void run_locale_workloads(const Context& context)
{
    const std::string name = "GetLocaleInfoA 110 types";
    if (!context.wanted(name)) return;
    const std::vector<LCTYPE> types = all_types();
    std::vector<std::string> entries;
    Agreement agreement = check(context, types, entries);
    agreement.print(name.c_str());

    static char buffer[kBufferSize];
    auto ask_all = [&types](LocaleInfoFn function) {
        long sum = 0;
        for (LCTYPE type : types) sum += function(TERVIK_LANGID, type, buffer, kBufferSize);
        sink = sink + sum;
    };
    Job job;
    job.row = make_row(name, "Mcall/s", types.size() / 1e6);
    job.tervik = {[&] { ask_all(context.api.tervik.GetLocaleInfoA); }, {}};
    job.system = {[&] { ask_all(context.api.system.GetLocaleInfoA); }, {}};
    job.loop = {[&] {
                    long sum = 0;
                    for (const std::string& entry : entries) sum += copy_entry(entry.c_str(), buffer, kBufferSize);
                    sink = sink + sum;
                },
                {}};
    measure(context, job, agreement);
}

}  // namespace bench
