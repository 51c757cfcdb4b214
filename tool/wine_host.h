// What the tool reaches of the Unix system beneath Wine, where a Windows
// program alone cannot keep what a Unix user expects: a descriptor that a
// shell handed over (/dev/fd/N, as process substitution makes), and the mode
// and owner of a file that an output replaces.  Outside Wine on Linux each
// answers "not here" and the tool behaves as any Windows program.
#ifndef TERVIK_TOOL_WINE_HOST_H
#define TERVIK_TOOL_WINE_HOST_H

#include <windows.h>

namespace tool {

// True when the tool runs under Wine on Linux.
bool under_wine_on_linux();

// A handle for the Unix descriptor `fd` that this process was started with,
// with `access` (GENERIC_READ or GENERIC_WRITE); INVALID_HANDLE_VALUE when
// no such descriptor is open or not under Wine.
HANDLE unix_descriptor(int fd, DWORD access);

// Gives the file of `to` the Unix mode and, where the system allows it, the
// owner and group of the file of `from`.  Does nothing outside Wine on Linux
// and leaves `to` as it is when either file cannot be read.
void copy_unix_mode(HANDLE from, HANDLE to);

// When the environment variable TERVIK_PARENT holds the Unix process ID of
// this process's parent (the ./tervik script sets it), asks Linux for SIGINT
// when that parent ends, however it ends: Wine turns it into Ctrl-C, so the
// run stops and cleans up rather than running on, orphaned.
void stop_with_parent();

// Whether SIGINT may land on the calling thread; nothing outside Wine on
// Linux.  Wine turns SIGINT into a Ctrl-C event by starting a thread from
// within its signal handler, on whichever thread the signal lands, and that
// start allocates through the C library: a thread interrupted inside the C
// library's allocator (Wine's own code that opens a file is, now and then)
// waits there for itself for ever.  So the threads that work refuse the
// signal, and one thread that does nothing but wait takes it.
void take_interrupt_signal(bool take);

// Linux's own sleeps, for a thread of the tool that waits while the process
// may end: under Wine every Windows wait is a request to Wine's server, and
// a process that ends while one of its threads is inside a request can
// leave "wine client error" on standard error and a wrong exit status.  A
// thread asleep in Linux is in no request.  Only under Wine on Linux.

// Sleeps while *word holds `value`; may return without a change.
void sleep_in_linux_while(LONG volatile* word, LONG value);

// Wakes every thread asleep on `word`.
void wake_in_linux(LONG volatile* word);

// Sleeps until a signal's handler has run on this thread.
void pause_in_linux();

}  // namespace tool

#endif
