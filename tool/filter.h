// The one pipeline of the streaming subcommands: input to output a bounded
// block at a time through a transform.
#ifndef TERVIK_TOOL_FILTER_H
#define TERVIK_TOOL_FILTER_H

#include <cstddef>
#include <string>

#include "options.h"

namespace tool {

class Transform {
public:
    virtual ~Transform() = default;
    // Turns a block of input into output; false with `error` set stops the
    // run, after `out`, the output up to the failure, is written.
    virtual bool apply(const char* data, std::size_t size, std::string& out, std::string& error) = 0;
    // After the last block; false with `error` set when the input ended badly.
    virtual bool finish(std::string&) { return true; }
};

// Runs `transform` from the input to the output that `args` name; returns
// the exit status, with a failure reported as "NAME: ...".
int run_filter(const char* name, const Arguments& args, Transform& transform);

}  // namespace tool

#endif
