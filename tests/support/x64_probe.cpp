/*
 * Calls a 64-bit function with known patterns in the callee-saved registers and reports which of
 * them it failed to keep. probe_x64 fills one global state block and runs the assembly routine,
 * which saves its own caller's registers on the stack, loads the patterns, makes the call and
 * writes what it finds back to the block; probe_x64 then compares that with the same pattern
 * tables. The block is shared and also holds the RSP the routine returns by, so calls must not
 * overlap or nest.
 */
#include "x64_probe.h"

#include <cstddef>
#include <cstring>

// The state block that the assembly below fills; offsets are fixed.
struct ProbeState {
    // Room for 12 arguments, so a count passed to probe_x64 must not exceed 12: the assembly
    // copies by stack_count alone and would read on into the fields that follow.
    std::uint64_t args[12];      // 0: RCX, RDX, R8, R9, then the stack
    std::uint64_t stack_count;   // 96: how many of args[4..] go on the stack
    const void* function;        // 104
    std::uint64_t saved_rsp;     // 112: the probe's own RSP
    // Taken once the stack arguments are in place, just before the CALL. It is a multiple of 16,
    // and the callee is entered with RSP 8 lower.
    std::uint64_t rsp_before;    // 120
    std::uint64_t rsp_after;     // 128
    std::uint64_t rax;           // 136
    std::uint64_t rflags;        // 144
    // This order is shared by the stores in the assembly, tervik_probe64_gpr and gpr_names;
    // changing one alone would report the wrong register.
    std::uint64_t gpr_after[8];  // 152: rbx rbp rdi rsi r12 r13 r14 r15
    std::uint32_t mxcsr_after;   // 216
    std::uint16_t x87_after;     // 220
    std::uint16_t pad;
    // MOVDQA faults on an address that is not a multiple of 16, so both this alignment and the
    // offset 224 matter.
    alignas(16) std::uint8_t xmm_after[10][16];  // 224: xmm6..xmm15
};
static_assert(offsetof(ProbeState, stack_count) == 96 && offsetof(ProbeState, saved_rsp) == 112 &&
                  offsetof(ProbeState, rsp_after) == 128 && offsetof(ProbeState, gpr_after) == 152 &&
                  offsetof(ProbeState, x87_after) == 220 && offsetof(ProbeState, xmm_after) == 224,
              "offsets used by the assembly");

extern "C" {
// Has C linkage so that the assembly can name it. After the call it is reached relative to RIP,
// because R10, which held its address before, is volatile.
ProbeState tervik_probe64_state;
// The sentinels: a distinct pattern per register.
// clang-format off
alignas(16) extern const std::uint64_t tervik_probe64_gpr[8] = {
    0xB0B0B0B0B0B0B0B1, 0xB0B0B0B0B0B0B0B2, 0xB0B0B0B0B0B0B0B3, 0xB0B0B0B0B0B0B0B4,
    0xB0B0B0B0B0B0B0BC, 0xB0B0B0B0B0B0B0BD, 0xB0B0B0B0B0B0B0BE, 0xB0B0B0B0B0B0B0BF,
};
// The two halves of each row differ, so a callee that saves and restores only the low 64 bits of a
// register is still caught.
alignas(16) extern const std::uint64_t tervik_probe64_xmm[10][2] = {
    {0xC6C6C6C6C6C6C6C6, 0x6C6C6C6C6C6C6C6C}, {0xC7C7C7C7C7C7C7C7, 0x7C7C7C7C7C7C7C7C},
    {0xC8C8C8C8C8C8C8C8, 0x8C8C8C8C8C8C8C8C}, {0xC9C9C9C9C9C9C9C9, 0x9C9C9C9C9C9C9C9C},
    {0xCACACACACACACACA, 0xACACACACACACACAC}, {0xCBCBCBCBCBCBCBCB, 0xBCBCBCBCBCBCBCBC},
    {0xCCCCCCCCCCCCCCC1, 0xCCCCCCCCCCCCCCC2}, {0xCDCDCDCDCDCDCDCD, 0xDCDCDCDCDCDCDCDC},
    {0xCECECECECECECECE, 0xECECECECECECECEC}, {0xCFCFCFCFCFCFCFCF, 0xFCFCFCFCFCFCFCFC},
};
// clang-format on
extern const std::uint16_t tervik_probe64_x87 = tervik_test::kProbeX87Control;
// A const at namespace scope has internal linkage by default; extern makes the symbol visible to
// the assembly.
extern const std::uint32_t tervik_probe64_mxcsr = tervik_test::kProbeMxcsrControl;
// The return address, eight pushes and 168 bytes make 240, so RSP is 16-aligned for the MOVDQA
// saves.
void tervik_probe64();
}

// void tervik_probe64(void): calls tervik_probe64_state.function with
// tervik_probe64_state.args.  It keeps every callee-saved register of its own
// caller and restores its control word and MXCSR.
asm(R"(
    .text
    .globl tervik_probe64
tervik_probe64:
    push rbp
    push rbx
    push rdi
    push rsi
    push r12
    push r13
    push r14
    push r15
    sub  rsp, 168
    movdqa [rsp+0],   xmm6
    movdqa [rsp+16],  xmm7
    movdqa [rsp+32],  xmm8
    movdqa [rsp+48],  xmm9
    movdqa [rsp+64],  xmm10
    movdqa [rsp+80],  xmm11
    movdqa [rsp+96],  xmm12
    movdqa [rsp+112], xmm13
    movdqa [rsp+128], xmm14
    movdqa [rsp+144], xmm15
    stmxcsr [rsp+160]
    fnstcw  [rsp+164]
    lea  r10, [rip+tervik_probe64_state]
    mov  [r10+112], rsp
    # The outgoing frame: home space and the stack arguments, 16-aligned.
    mov  rcx, [r10+96]
    lea  rax, [rcx*8+32+15]
    and  rax, -16
    sub  rsp, rax
    xor  edx, edx
1:  cmp  rdx, rcx
    jae  2f
    mov  rax, [r10+rdx*8+32]
    mov  [rsp+rdx*8+32], rax
    inc  rdx
    jmp  1b
2:  mov  [r10+120], rsp
    ldmxcsr [rip+tervik_probe64_mxcsr]
    fldcw   [rip+tervik_probe64_x87]
    lea  r11, [rip+tervik_probe64_gpr]
    mov  rbx, [r11+0]
    mov  rbp, [r11+8]
    mov  rdi, [r11+16]
    mov  rsi, [r11+24]
    mov  r12, [r11+32]
    mov  r13, [r11+40]
    mov  r14, [r11+48]
    mov  r15, [r11+56]
    lea  r11, [rip+tervik_probe64_xmm]
    movdqa xmm6,  [r11+0]
    movdqa xmm7,  [r11+16]
    movdqa xmm8,  [r11+32]
    movdqa xmm9,  [r11+48]
    movdqa xmm10, [r11+64]
    movdqa xmm11, [r11+80]
    movdqa xmm12, [r11+96]
    movdqa xmm13, [r11+112]
    movdqa xmm14, [r11+128]
    movdqa xmm15, [r11+144]
    mov  rax, [r10+104]
    mov  rcx, [r10+0]
    mov  rdx, [r10+8]
    mov  r8,  [r10+16]
    mov  r9,  [r10+24]
    cld
    call rax
    mov  [rip+tervik_probe64_state+128], rsp
    mov  [rip+tervik_probe64_state+136], rax
    pushfq
    pop  rax
    lea  r10, [rip+tervik_probe64_state]
    mov  [r10+144], rax
    mov  [r10+152], rbx
    mov  [r10+160], rbp
    mov  [r10+168], rdi
    mov  [r10+176], rsi
    mov  [r10+184], r12
    mov  [r10+192], r13
    mov  [r10+200], r14
    mov  [r10+208], r15
    stmxcsr [r10+216]
    fnstcw  [r10+220]
    movdqa [r10+224], xmm6
    movdqa [r10+240], xmm7
    movdqa [r10+256], xmm8
    movdqa [r10+272], xmm9
    movdqa [r10+288], xmm10
    movdqa [r10+304], xmm11
    movdqa [r10+320], xmm12
    movdqa [r10+336], xmm13
    movdqa [r10+352], xmm14
    movdqa [r10+368], xmm15
    cld
    mov  rsp, [r10+112]
    ldmxcsr [rsp+160]
    fldcw   [rsp+164]
    movdqa xmm6,  [rsp+0]
    movdqa xmm7,  [rsp+16]
    movdqa xmm8,  [rsp+32]
    movdqa xmm9,  [rsp+48]
    movdqa xmm10, [rsp+64]
    movdqa xmm11, [rsp+80]
    movdqa xmm12, [rsp+96]
    movdqa xmm13, [rsp+112]
    movdqa xmm14, [rsp+128]
    movdqa xmm15, [rsp+144]
    add  rsp, 168
    pop  r15
    pop  r14
    pop  r13
    pop  r12
    pop  rsi
    pop  rdi
    pop  rbx
    pop  rbp
    ret
)");

namespace tervik_test {

X64ProbeResult probe_x64(const void* function, const std::uint64_t* args, std::uint32_t count)
{
    ProbeState& s = tervik_probe64_state;
    // The first four slots are loaded into registers whatever the count. With two arguments R8
    // gets the filler ending in A502 and R9 the one ending in A503, which shows up if the callee
    // uses them.
    for (std::uint32_t i = 0; i < 12; ++i) s.args[i] = i < count ? args[i] : 0xA5A5A5A5A5A5A500u + i;
    // Seven arguments give 3 here, and the assembly reserves (3*8 + 47) & -16 = 64 bytes: 32 of
    // home space, 24 of arguments and 8 of padding.
    s.stack_count = count > 4 ? count - 4 : 0;
    s.function = function;
    tervik_probe64();

    X64ProbeResult r{};
    r.rax = s.rax;
    // In this convention the caller owns the argument space, so a conforming callee gives 0 for
    // any count.
    r.stack_moved = static_cast<std::int64_t>(s.rsp_after - s.rsp_before);
    static const char* const gpr_names[8] = {"rbx", "rbp", "rdi", "rsi", "r12", "r13", "r14", "r15"};
    for (int i = 0; i < 8; ++i) {
        // Names are joined by single spaces, as in "rbx r12"; the string stays empty when every
        // register was kept.
        if (s.gpr_after[i] != tervik_probe64_gpr[i]) r.clobbered += std::string(r.clobbered.empty() ? "" : " ") + gpr_names[i];
    }
    for (int i = 0; i < 10; ++i) {
        if (std::memcmp(s.xmm_after[i], tervik_probe64_xmm[i], 16) != 0)
            r.clobbered += std::string(r.clobbered.empty() ? "" : " ") + "xmm" + std::to_string(6 + i);
    }
    // Bit 10 of RFLAGS. The assembly clears it before the call, so it is set here only if the
    // callee left it so.
    r.direction_flag = (s.rflags & 0x400) != 0;
    r.x87_control = s.x87_after;
    // Drops the six sticky exception flags, which ordinary arithmetic may set: 0x1FA0 becomes
    // 0x1F80.
    r.mxcsr_control = s.mxcsr_after & 0xFFC0;
    return r;
}

// Stays valid until the next probe_x64 overwrites it, and is 0 before the first.
std::uint64_t probe_x64_call_rsp() { return tervik_probe64_state.rsp_before; }

}  // namespace tervik_test
