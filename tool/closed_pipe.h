// A reader of the tool's output that has gone (`tervik locale | head -1`).
// A Linux program that writes to such a pipe is ended by SIGPIPE, silently,
// and its shell sees status 141; on a Linux host the tool ends the same way.
// On Windows it says so, "cannot write standard output: the pipe was
// closed", and exits 1.
#ifndef TERVIK_TOOL_CLOSED_PIPE_H
#define TERVIK_TOOL_CLOSED_PIPE_H

namespace tool {

// 128 + SIGPIPE, as a shell shows a program killed by that signal.
constexpr int kClosedPipe = 141;

// Whether a write failed with `error` because the pipe's reader has gone;
// when it did, the run is marked as ended by a closed pipe.
bool note_closed_pipe(unsigned long error);

// True on a Linux host once a write found its pipe closed: the run then
// ends with kClosedPipe and no message.
bool silent_on_closed_pipe();

}  // namespace tool

#endif
