// Calls a function as an x64 caller does (the first four arguments in RCX,
// RDX, R8 and R9, the rest on the stack above 32 bytes of home space, RSP
// 16-byte aligned at the call) and reports what the callee left of the state
// that the convention says it must keep: the callee-saved registers, RSP, the
// direction flag, the x87 control word and MXCSR's control bits.  Before the
// call every callee-saved register holds a sentinel, and the x87 control word
// and MXCSR hold values other than the defaults, so a callee that resets them
// shows.  One thread at a time: the probe keeps its own stack pointer in a
// static while the callee runs.
#ifndef TERVIK_X64_PROBE_H
#define TERVIK_X64_PROBE_H

#include <cstdint>
#include <string>

namespace tervik_test {

struct X64ProbeResult {
    std::uint64_t rax;            // RAX on return: the whole register
    std::int64_t stack_moved;     // RSP after the call minus RSP before it
    std::string clobbered;        // the callee-saved registers that changed, e.g. "rbx xmm7"
    bool direction_flag;          // DF on return
    std::uint16_t x87_control;    // on return; the probe set kProbeX87Control
    std::uint32_t mxcsr_control;  // control bits (0xFFC0) on return
};

constexpr std::uint16_t kProbeX87Control = 0x0E7F;    // round up, 53-bit precision
constexpr std::uint32_t kProbeMxcsrControl = 0xDFC0;  // all masked, round up, FZ, DAZ

// At most 12 arguments; registers that no argument fills hold junk.
X64ProbeResult probe_x64(const void* function, const std::uint64_t* args, std::uint32_t count);

// RSP at the call instruction of the call in progress: where a callee's frame
// begins, and so where an unwind out of it must arrive.
std::uint64_t probe_x64_call_rsp();

}  // namespace tervik_test

#endif
