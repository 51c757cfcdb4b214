// x86 (32-bit) only: calls a stdcall function from a chosen caller state and
// reports the state it returns to.  Before the call the probe aligns ESP so
// that the callee is entered at the chosen offset mod 16, loads sentinels into
// EBX, ESI, EDI and EBP, loads an x87 control word and an MXCSR, empties the
// x87 stack and clears the direction flag.  After it, it records those
// registers, EFLAGS, the x87 control, status and tag words and MXCSR, then
// restores its own caller's state.  Not reentrant: one thread at a time.
#ifndef TERVIK_I686_STATE_PROBE_H
#define TERVIK_I686_STATE_PROBE_H

#include <cstdint>

namespace tervik_test::i686 {

struct CallerState {
    std::uint32_t entry_esp_mod16;  // 0, 4, 8 or 12
    std::uint32_t ebx, esi, edi, ebp;
    std::uint16_t x87_control;
    std::uint32_t mxcsr;
};

struct ReturnState {
    std::uint32_t eax;
    std::uint32_t ebx, esi, edi, ebp;
    std::int32_t stack_moved;  // ESP after the call minus ESP before the pushes
    std::uint32_t eflags;
    std::uint16_t x87_control, x87_status, x87_tag;
    std::uint32_t mxcsr;
};

ReturnState call_from(const CallerState& state, const void* function, const std::uint32_t* args,
                      std::uint32_t count);

// ESP at the entry of the last function called through call_from, as a
// callee that records it sees it (for checking the probe itself).
std::uint32_t recorded_entry_esp();

// Test callees for checking the probe: each breaks one rule and returns, as
// cdecl with no arguments.  record_entry_esp breaks none.
extern "C" void tervik_i686_record_entry_esp();
extern "C" void tervik_i686_clobber_ebx();
extern "C" void tervik_i686_clobber_ebp();
extern "C" void tervik_i686_leave_direction_set();
extern "C" void tervik_i686_leave_mmx_state();
extern "C" void tervik_i686_change_x87_control();
extern "C" void tervik_i686_change_mxcsr();

constexpr std::uint32_t kDirectionFlag = 1u << 10;
constexpr std::uint16_t kEmptyTags = 0xFFFF;
constexpr std::uint32_t kMxcsrControl = 0xFFC0;  // all but the sticky exception flags

}  // namespace tervik_test::i686

#endif
