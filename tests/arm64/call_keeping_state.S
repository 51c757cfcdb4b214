// uint64_t call_keeping_state(const void* function, const uint64_t arguments[8], uint32_t* broken)
//
// Calls `function` with the eight arguments in x0-x7, with a known value in
// each register that the ARM64 calling convention makes the callee keep
// (x19-x28, d8-d15, the frame pointer x29 and sp), and returns its x0.
// *broken gets a bit for each register that the call did not keep, in the
// order of kKept in caller_state.c: x19-x28 (bits 0-9), d8-d15 (10-17),
// sp (18), x29 (19).  The caller's own values are saved around it.

    .text
    .globl call_keeping_state
    .p2align 2
call_keeping_state:
    stp x29, x30, [sp, #-176]!
    mov x29, sp
    stp x19, x20, [sp, #16]
    stp x21, x22, [sp, #32]
    stp x23, x24, [sp, #48]
    stp x25, x26, [sp, #64]
    stp x27, x28, [sp, #80]
    stp d8, d9, [sp, #96]
    stp d10, d11, [sp, #112]
    stp d12, d13, [sp, #128]
    stp d14, d15, [sp, #144]
    str x2, [sp, #160]
    adrp x9, saved_sp
    add x9, x9, :lo12:saved_sp
    mov x10, sp
    str x10, [x9]

    mov x16, x0
    mov x17, x1
    adrp x9, patterns
    add x9, x9, :lo12:patterns
    ldp x19, x20, [x9, #0]
    ldp x21, x22, [x9, #16]
    ldp x23, x24, [x9, #32]
    ldp x25, x26, [x9, #48]
    ldp x27, x28, [x9, #64]
    ldp d8, d9, [x9, #80]
    ldp d10, d11, [x9, #96]
    ldp d12, d13, [x9, #112]
    ldp d14, d15, [x9, #128]
    ldp x0, x1, [x17, #0]
    ldp x2, x3, [x17, #16]
    ldp x4, x5, [x17, #32]
    ldp x6, x7, [x17, #48]
    blr x16
    // Where the call returns, and sp at the call: where an unwind out of
    // the callee must arrive (unwind.c).
    .globl call_keeping_state_return
call_keeping_state_return:

    mov x11, #0
    adrp x9, patterns
    add x9, x9, :lo12:patterns
.macro kept_x register, offset, bit
    ldr x12, [x9, #\offset]
    cmp \register, x12
    cset x14, ne
    orr x11, x11, x14, lsl #\bit
.endm
.macro kept_d register, offset, bit
    ldr x12, [x9, #\offset]
    fmov x13, \register
    cmp x13, x12
    cset x14, ne
    orr x11, x11, x14, lsl #\bit
.endm
    kept_x x19, 0, 0
    kept_x x20, 8, 1
    kept_x x21, 16, 2
    kept_x x22, 24, 3
    kept_x x23, 32, 4
    kept_x x24, 40, 5
    kept_x x25, 48, 6
    kept_x x26, 56, 7
    kept_x x27, 64, 8
    kept_x x28, 72, 9
    kept_d d8, 80, 10
    kept_d d9, 88, 11
    kept_d d10, 96, 12
    kept_d d11, 104, 13
    kept_d d12, 112, 14
    kept_d d13, 120, 15
    kept_d d14, 128, 16
    kept_d d15, 136, 17
    adrp x9, saved_sp
    add x9, x9, :lo12:saved_sp
    ldr x12, [x9]
    mov x13, sp
    cmp x13, x12
    cset x14, ne
    orr x11, x11, x14, lsl #18
    cmp x29, x12
    cset x14, ne
    orr x11, x11, x14, lsl #19
    // From the saved value on, so that a broken sp or x29 still returns.
    mov sp, x12
    ldp x19, x20, [sp, #16]
    ldp x21, x22, [sp, #32]
    ldp x23, x24, [sp, #48]
    ldp x25, x26, [sp, #64]
    ldp x27, x28, [sp, #80]
    ldp d8, d9, [sp, #96]
    ldp d10, d11, [sp, #112]
    ldp d12, d13, [sp, #128]
    ldp d14, d15, [sp, #144]
    ldr x2, [sp, #160]
    str w11, [x2]
    ldp x29, x30, [sp], #176
    ret

    .data
    .p2align 3
    .globl saved_sp
saved_sp:
    .quad 0
// A different value for each kept register, none 0 or all ones, in the
// order of the bits of *broken.
    .globl kept_patterns
kept_patterns:
patterns:
    .quad 0x1919191919191919, 0x2020202020202020, 0x2121212121212121, 0x2222222222222222
    .quad 0x2323232323232323, 0x2424242424242424, 0x2525252525252525, 0x2626262626262626
    .quad 0x2727272727272727, 0x2828282828282828
    .quad 0x0808080808080808, 0x0909090909090909, 0x1010101010101010, 0x1111111111111111
    .quad 0x1212121212121212, 0x1313131313131313, 0x1414141414141414, 0x1515151515151515
