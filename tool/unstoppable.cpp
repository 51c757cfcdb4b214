#include "unstoppable.h"

#include <windows.h>

#include "parking.h"

namespace tool {

namespace {

// The stretches running, and whether the process is being stopped.  Whoever
// begins one checks `stopping` after raising `running`, and the handler
// checks `running` after raising `stopping`: of the two sides, one sees the
// other's change (interlocked operations are full barriers), so no stretch
// begins unseen while the process stops.
LONG volatile running = 0;
LONG volatile stopping = 0;

}  // namespace

void begin_unstoppable(long count)
{
    InterlockedExchangeAdd(&running, count);
    if (InterlockedCompareExchange(&stopping, 0, 0) == 0) return;
    InterlockedExchangeAdd(&running, -count);
    sleep_for_ever();
}

void end_unstoppable(long count) { InterlockedExchangeAdd(&running, -count); }

void settle_before_stop()
{
    InterlockedExchange(&stopping, 1);
    while (InterlockedCompareExchange(&running, 0, 0) != 0) Sleep(1);
}

}  // namespace tool
