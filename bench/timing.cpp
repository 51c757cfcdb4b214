#include "timing.h"

#include <windows.h>

#include <algorithm>
#include <cmath>

namespace bench {
namespace {

double counter_period()
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1.0 / static_cast<double>(frequency.QuadPart);
}

// Passes per timed block: a contender without `prepare` runs a block of
// passes back to back, sized from the warm-up so that one block lasts the
// minimum time; one with `prepare` is timed pass by pass.
struct Plan {
    const Contender* contender;
    long passes_per_block;
};

// Seconds per pass over blocks adding up to at least `min_seconds`.
double measure(const Plan& plan, double min_seconds)
{
    double total = 0;
    long passes = 0;
    do {
        if (plan.contender->prepare) plan.contender->prepare();
        double start = now_seconds();
        for (long k = 0; k < plan.passes_per_block; ++k) plan.contender->run();
        total += now_seconds() - start;
        passes += plan.passes_per_block;
    } while (total < min_seconds);
    return total / static_cast<double>(passes);
}

Plan warm_up(const Contender& contender, double min_seconds)
{
    Plan plan{&contender, 1};
    double per_pass = measure(plan, 0);
    if (!contender.prepare && per_pass < min_seconds) {
        double wanted = std::ceil(min_seconds / std::max(per_pass, 1e-9));
        plan.passes_per_block = static_cast<long>(std::min(wanted, 1e9));
        measure(plan, 0);
    }
    return plan;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    if (values.size() % 2) return values[middle];
    return (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

double now_seconds()
{
    static const double period = counter_period();
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart) * period;
}

std::vector<double> time_interleaved(const std::vector<Contender>& contenders,
                                     const Settings& settings)
{
    std::vector<Plan> plans;
    for (const Contender& contender : contenders) plans.push_back(warm_up(contender, settings.min_seconds));

    size_t count = plans.size();
    std::vector<std::vector<double>> samples(count);
    for (int round = 0; round < settings.rounds; ++round) {
        for (size_t step = 0; step < count; ++step) {
            size_t which = (round + step) % count;
            samples[which].push_back(measure(plans[which], settings.min_seconds));
        }
    }
    std::vector<double> medians;
    for (const auto& values : samples) medians.push_back(median(values));
    return medians;
}

}  // namespace bench
