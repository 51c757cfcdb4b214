#include "closed_pipe.h"

#include <windows.h>

#include "wine_host.h"

namespace tool {

namespace {

bool closed = false;

}  // namespace

bool note_closed_pipe(unsigned long error)
{
    // The system names a write after the reader has gone in three ways.
    const bool gone = error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA || error == ERROR_PIPE_NOT_CONNECTED;
    if (gone) closed = true;
    return gone;
}

bool silent_on_closed_pipe() { return closed && under_wine_on_linux(); }

}  // namespace tool
