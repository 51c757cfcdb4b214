/*
 * Runs a 32-bit function from a caller state set register by register and captures the state it
 * comes back with. call_from clears one global block, writes the inputs to it and calls the
 * assembly routine, which parks its own registers in the same block, pushes the arguments, makes
 * the call and stores the results; call_from then copies them out. Since the block also holds what
 * the routine needs to return, a nested or concurrent call would overwrite the outer one's way
 * back.
 */
#include "i686_state_probe.h"

#include <cstddef>

namespace {

// The probe's working storage, at fixed offsets that the assembly names.
struct Block {
    // The arguments are pushed from args[count-1] down to args[0], so args[0] ends up next to the
    // return address.
    std::uint32_t function, args, count, pad;              // 0
    std::uint32_t ebx_in, esi_in, edi_in, ebp_in;          // 16
    std::uint32_t x87_in, mxcsr_in;                        // 32
    std::uint32_t eax_out, ebx_out, esi_out, edi_out;      // 40
    // EFLAGS is stored after ESP is back at host_esp. MOV leaves the flags alone, so PUSHFD still
    // sees the callee's, and it pushes on the probe's own stack however far the callee moved ESP.
    std::uint32_t ebp_out, esp_before, esp_after, eflags;  // 56
    std::uint32_t x87_out, mxcsr_out;                      // 72
    // Kept here and not on the stack, because after the call neither ESP nor a register can be
    // relied on to lead back to them.
    std::uint32_t host_ebx, host_esi, host_edi, host_ebp;  // 80
    std::uint32_t host_esp, host_x87, host_mxcsr;          // 96
    std::uint32_t entry_esp;                               // 108
    std::uint32_t environment[7];                          // 112: fnstenv, protected mode, 32-bit
};
static_assert(offsetof(Block, ebx_in) == 16 && offsetof(Block, eax_out) == 40 && offsetof(Block, ebp_out) == 56 &&
              offsetof(Block, x87_out) == 72 && offsetof(Block, host_ebx) == 80 && offsetof(Block, host_esp) == 96 &&
              offsetof(Block, entry_esp) == 108 && offsetof(Block, environment) == 112);

}  // namespace

extern "C" Block tervik_i686_block;
Block tervik_i686_block;

// cdecl: void tervik_i686_call(void), on tervik_i686_block.  Every callee-saved
// register is a sentinel during the call, so the block is reached by its
// address alone.
asm(R"(
    .text
    .globl _tervik_i686_call
_tervik_i686_call:
    mov  [_tervik_i686_block+80], ebx
    mov  [_tervik_i686_block+84], esi
    mov  [_tervik_i686_block+88], edi
    mov  [_tervik_i686_block+92], ebp
    mov  [_tervik_i686_block+96], esp
    fnstcw word ptr [_tervik_i686_block+100]
    stmxcsr [_tervik_i686_block+104]

    fninit
    fldcw word ptr [_tervik_i686_block+32]
    ldmxcsr [_tervik_i686_block+36]
    cld
    and  esp, -16
    sub  esp, [_tervik_i686_block+12]
    mov  [_tervik_i686_block+60], esp
    mov  esi, [_tervik_i686_block+4]
    mov  ecx, [_tervik_i686_block+8]
1:  test ecx, ecx
    jz   2f
    dec  ecx
    push dword ptr [esi+ecx*4]
    jmp  1b
2:  mov  eax, [_tervik_i686_block+0]
    mov  ebx, [_tervik_i686_block+16]
    mov  esi, [_tervik_i686_block+20]
    mov  edi, [_tervik_i686_block+24]
    mov  ebp, [_tervik_i686_block+28]
    call eax

    mov  [_tervik_i686_block+40], eax
    mov  [_tervik_i686_block+44], ebx
    mov  [_tervik_i686_block+48], esi
    mov  [_tervik_i686_block+52], edi
    mov  [_tervik_i686_block+56], ebp
    mov  [_tervik_i686_block+64], esp
    mov  esp, [_tervik_i686_block+96]
    pushfd
    pop  dword ptr [_tervik_i686_block+68]
    fnstcw word ptr [_tervik_i686_block+72]
    stmxcsr [_tervik_i686_block+76]
    fnstenv [_tervik_i686_block+112]

    cld
    emms
    fninit
    fldcw word ptr [_tervik_i686_block+100]
    ldmxcsr [_tervik_i686_block+104]
    mov  ebx, [_tervik_i686_block+80]
    mov  esi, [_tervik_i686_block+84]
    mov  edi, [_tervik_i686_block+88]
    mov  ebp, [_tervik_i686_block+92]
    ret

    .globl _tervik_i686_record_entry_esp
_tervik_i686_record_entry_esp:
    mov  [_tervik_i686_block+108], esp
    ret
    .globl _tervik_i686_clobber_ebx
_tervik_i686_clobber_ebx:
    mov  ebx, 0x0BADBAD0
    ret
    .globl _tervik_i686_clobber_ebp
_tervik_i686_clobber_ebp:
    mov  ebp, 0x0BADBAD0
    ret
    .globl _tervik_i686_leave_direction_set
_tervik_i686_leave_direction_set:
    std
    ret
    .globl _tervik_i686_leave_mmx_state
_tervik_i686_leave_mmx_state:
    pxor mm0, mm0
    ret
    .globl _tervik_i686_change_x87_control
_tervik_i686_change_x87_control:
    sub  esp, 4
    fnstcw word ptr [esp]
    xor  word ptr [esp], 0x0C00
    fldcw word ptr [esp]
    add  esp, 4
    ret
    .globl _tervik_i686_change_mxcsr
_tervik_i686_change_mxcsr:
    sub  esp, 4
    stmxcsr [esp]
    xor  dword ptr [esp], 0x6000
    ldmxcsr [esp]
    add  esp, 4
    ret
)");

extern "C" void tervik_i686_call();

namespace tervik_test::i686 {

// With three arguments and an entry offset of 12 the pad is (16 - 28 % 16) % 16 = 4: the aligned
// ESP less 4, 12 and 4 bytes is again 12 mod 16.
ReturnState call_from(const CallerState& state, const void* function, const std::uint32_t* args,
                      std::uint32_t count)
{
    Block& b = tervik_i686_block;
    // Clearing also drops an entry_esp left by an earlier call and zeroes the upper half of
    // x87_out, where FNSTCW writes just two bytes.
    b = Block{};
    b.function = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(function));
    b.args = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(args));
    b.count = count;
    // The callee is entered with the return address and the arguments below
    // the aligned ESP minus the pad.
    b.pad = (16 - (state.entry_esp_mod16 + 4 + 4 * count) % 16) % 16;
    b.ebx_in = state.ebx;
    b.esi_in = state.esi;
    b.edi_in = state.edi;
    b.ebp_in = state.ebp;
    b.x87_in = state.x87_control;
    b.mxcsr_in = state.mxcsr;
    tervik_i686_call();

    ReturnState r{};
    r.eax = b.eax_out;
    r.ebx = b.ebx_out;
    r.esi = b.esi_out;
    r.edi = b.edi_out;
    r.ebp = b.ebp_out;
    // A callee that removes its arguments gives 0; one that leaves two of them on the stack gives
    // -8. The unsigned difference wraps, and the cast restores the sign.
    r.stack_moved = static_cast<std::int32_t>(b.esp_after - b.esp_before);
    r.eflags = b.eflags;
    r.x87_control = static_cast<std::uint16_t>(b.x87_out);
    r.x87_status = static_cast<std::uint16_t>(b.environment[1]);
    // The tag word has two bits per x87 register. FNINIT before the call makes it 0xFFFF, so
    // another value means that the callee left registers in use, as MMX code without EMMS does.
    r.x87_tag = static_cast<std::uint16_t>(b.environment[2]);
    r.mxcsr = b.mxcsr_out;
    return r;
}

// Holds a value only if the last callee was tervik_i686_record_entry_esp; after another callee it
// is 0.
std::uint32_t recorded_entry_esp()
{
    return tervik_i686_block.entry_esp;
}

}  // namespace tervik_test::i686
