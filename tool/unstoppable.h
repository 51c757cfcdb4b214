// Stretches of the run that an interruption lets finish: the console control
// handler waits until none is running before it stops the process, and from
// then on lets none begin.  One is a worker thread's start (Wine's process
// can die of SIGSEGV when it is ended while one of its threads is being set
// up); another an output's temporary from its creation to its deletion mark,
// and from the clearing of that mark to its rename (cut there, the file
// would stay behind).
#ifndef TERVIK_TOOL_UNSTOPPABLE_H
#define TERVIK_TOOL_UNSTOPPABLE_H

namespace tool {

// Counts `count` stretches as begun; once the process is being stopped,
// waits for its end instead.
void begin_unstoppable(long count = 1);

// Counts `count` stretches as ended, on whichever thread they end.
void end_unstoppable(long count = 1);

// One stretch, for the scope of a block on one thread.
class Unstoppable {
public:
    Unstoppable() { begin_unstoppable(); }
    ~Unstoppable() { end_unstoppable(); }
    Unstoppable(const Unstoppable&) = delete;
    Unstoppable& operator=(const Unstoppable&) = delete;
};

// For the console control handler, before it stops the process: lets no
// stretch begin from now on, and returns once none is running.
void settle_before_stop();

}  // namespace tool

#endif
