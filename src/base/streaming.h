// Stores that bypass the caches, for targets too large to stay in them.
//
// An ordinary store first reads its cache line from memory, so a long
// conversion that writes a new target moves each target line twice and
// pushes its own source out of the caches.  A non-temporal store writes the
// line whole, without reading it, and leaves the caches to the source.  It
// only pays once source and target together outgrow the caches: below that,
// the target is still in the cache when the host reads it.  So the long
// loops stream their stores from kStreamingFootprint bytes on, and from an
// aligned target address, and end every streamed run with a store fence,
// so that the host (or another thread it signals) sees every unit written
// before the export returns, as with ordinary stores.
#ifndef LANGFUNC_STREAMING_H
#define LANGFUNC_STREAMING_H

#include <stddef.h>
#include <stdint.h>

#include "tuning.h"
#include "vector.h"

namespace langfunc {

// True when source and target together reach kStreamingFootprint.
inline bool worth_streaming(size_t source_bytes, size_t target_bytes)
{
    return source_bytes + target_bytes >= kStreamingFootprint;
}

}  // namespace langfunc

#endif
