// Calls a function with 32-bit arguments pushed right to left, as a stdcall
// caller does, and reports how far the stack pointer moved: a stdcall callee
// that removes exactly its arguments leaves it where it was before the pushes.
#ifndef TERVIK_STDCALL_PROBE_H
#define TERVIK_STDCALL_PROBE_H

#include <cstdint>

namespace tervik_test {

struct ProbeResult {
    std::uint32_t value;       // EAX on return
    std::int32_t stack_moved;  // ESP after the call minus ESP before the pushes
};

ProbeResult probe_stdcall(const void* function, const std::uint32_t* args, std::uint32_t count);

}  // namespace tervik_test

#endif
