/*
 * Turns a workload's contenders into a row of the report. The agreement that compare_bytes counts
 * can be handed to measure, which times the contenders, fills the job's row and adds it to the
 * context's report. The other functions choose workloads and sizes, supply input, or work out the
 * labels and goals of a row.
 */
#include "workload.h"

#include <cstdio>

#include "instruction_set.h"

namespace bench {

volatile long sink;

bool Context::wanted(const std::string& workload) const
{
    return filter.empty() || workload.find(filter) != std::string::npos;
}

size_t Context::long_size() const { return settings.quick ? 4u << 20 : 16u << 20; }

size_t Context::string_size() const { return 1u << 20; }

Agreement compare_bytes(const char* input, const char* tervik, const char* system, size_t size,
                        Designed designed)
{
    Agreement agreement;
    agreement.what = "bytes";
    for (size_t i = 0; i < size; ++i) {
        auto in = static_cast<unsigned char>(input[i]);
        auto t = static_cast<unsigned char>(tervik[i]);
        auto s = static_cast<unsigned char>(system[i]);
        if (t == s) {
            agreement.add(true, false, "");
            continue;
        }
        char where[96];
        std::snprintf(where, sizeof where, "input 0x%02X at %zu: tervik 0x%02X, system 0x%02X", in, i, t, s);
        // A null `designed` marks no difference as intended.
        agreement.add(false, designed && designed(in, t, s), where);
    }
    return agreement;
}

const char* all_bytes()
{
    static char bytes[256];
    for (int c = 0; c < 256; ++c) bytes[c] = static_cast<char>(c);
    return bytes;
}

std::string path_up_to(langfunc::InstructionSet widest)
{
    const langfunc::InstructionSet supported = langfunc::supported_instruction_set();
    // The comparison relies on the enumerators running from the narrowest set to the widest; the
    // lower of the two is named.
    return langfunc::instruction_set_name(supported < widest ? supported : widest);
}

double copy_goal(const std::string& path, double avx512, double other)
{
    return path == "avx512" ? avx512 : other;
}

std::string mib(size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

void measure(const Context& context, Job& job, const Agreement& agreement)
{
    // The indexes into the results follow the push order here: tervik 0, system 1, then loop and
    // copy if present. With a copy but no loop, the copy's time is seconds[2] and row.loop keeps
    // its value.
    std::vector<Contender> contenders{job.tervik, job.system};
    if (job.loop.run) contenders.push_back(job.loop);
    if (job.copy.run) contenders.push_back(job.copy);
    std::vector<double> seconds = time_interleaved(contenders, context.settings);
    job.row.tervik = seconds[0];
    job.row.system = seconds[1];
    size_t next = 2;
    if (job.loop.run) job.row.loop = seconds[next++];
    if (job.copy.run) job.row.copy = seconds[next++];
    if (job.row.path.empty()) job.row.path = path_up_to(langfunc::InstructionSet::Scalar);
    if (agreement.by_design)
        job.row.differences = std::to_string(agreement.by_design) + "/" + std::to_string(agreement.compared) + " " + agreement.what;
    job.row.unexpected = agreement.unexpected != 0;
    context.report.add(job.row);
}

}  // namespace bench
