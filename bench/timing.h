// Interleaved timing of several contenders doing the same job.
//
// Each contender does one pass of the workload per call of `run`; `prepare`,
// when given, restores its input before a pass and stays outside the timed
// interval (the in-place exports overwrite their buffer).  After a warm-up,
// every round measures each contender once, in an order that rotates from
// round to round, so that slow drifts of the machine touch all of them alike.
// A measurement repeats passes until at least the minimum time has gone by;
// the result is the median over the rounds of the seconds per pass.
#ifndef TERVIK_BENCH_TIMING_H
#define TERVIK_BENCH_TIMING_H

#include <functional>
#include <vector>

namespace bench {

struct Settings {
    int rounds;          // measurements per contender (the median is taken)
    double min_seconds;  // lower bound of one measurement
    bool quick;          // smaller inputs, for a smoke run
};

struct Contender {
    std::function<void()> run;
    std::function<void()> prepare;  // may be empty
};

// Median seconds per pass of each contender, in the order given.
std::vector<double> time_interleaved(const std::vector<Contender>& contenders,
                                     const Settings& settings);

// The counter itself, in seconds.
double now_seconds();

}  // namespace bench

#endif
