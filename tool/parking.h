// Where the tool's threads wait while the process may end: on a word that
// another thread changes, or for ever.  Under Wine on Linux they sleep in
// Linux (wine_host.h), so that no thread is inside a request to Wine's
// server when the process ends; elsewhere in the system's waits.
#ifndef TERVIK_TOOL_PARKING_H
#define TERVIK_TOOL_PARKING_H

#include <windows.h>

namespace tool {

// Returns once `word` no longer holds `value`.
void sleep_while(LONG volatile& word, LONG value);

// Wakes every thread in sleep_while on `word`, after its change.
void wake_sleepers(LONG volatile& word);

// Sleeps until the process ends (signal handlers still run on the thread).
[[noreturn]] void sleep_for_ever();

}  // namespace tool

#endif
