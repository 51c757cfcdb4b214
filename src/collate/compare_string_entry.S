// The entry of CompareStringA in tervik.dll, for both bitnesses: the first
// word of two zero-terminated strings (4 bytes, 8 on x64 without case
// folding), where a sort decides most of its comparisons, made in a few
// scratch registers with nothing to set up and no branch on where the strings
// differ, which a sort cannot predict.  It keeps every register the caller
// keeps, writes no memory but the stack, and leaves the direction flag, the
// x87 unit and MXCSR alone.
//
// Without case folding it finds the first byte that differs or lies at or
// below its limit, as the zero byte, the apostrophe and the hyphen-minus do:
// two different bytes above it decide by their SortWeightTable weights.
// Under NORM_IGNORECASE it packs the FoldedSortWeightTable weights of the
// first four bytes of each string, which are then their keys, into a word:
// when no key at or below its limit comes before or at the first place where
// the keys differ, the two words in string order (byte-swapped) decide.
// Anything else, and strings whose word would cross into the next page, goes
// to the C++ code from the place the entry reached
// (langfunc_compare_string_from, and with counts
// langfunc_compare_string_counted).  The bytes passed before that place had
// equal keys and needed no full step, so the comparison from there has the
// result of the whole.
//
// The first flagged byte of a word is found with the borrow trick: in
// (w - limit * 0x01..) & ~w & 0x80.., where limit is one above the limit, the
// lowest set bit lies exactly in the first byte at or below the limit (only
// bytes above that one can be flagged by a borrow).  tzcnt runs as bsf where
// the CPU lacks it, with the same result on the nonzero words it is given.

#include "compare_string_entry.h"

#define BYTE_LIMIT LANGFUNC_ENTRY_BYTE_LIMIT
#define WEIGHT_LIMIT LANGFUNC_ENTRY_WEIGHT_LIMIT
#define NORM_IGNORECASE 0x01  // in the low byte of the flags

// One above each limit in every byte of a word, and the bytes' high bits.
#define ABOVE_BYTE_LIMIT ((BYTE_LIMIT + 1) * 0x01010101)
#define ABOVE_WEIGHT_LIMIT ((WEIGHT_LIMIT + 1) * 0x01010101)
#define HIGH_BITS 0x80808080

#ifdef __x86_64__

// Microsoft x64: the flags in edx, lpString1 in r8, cchCount1 in r9d,
// lpString2 and cchCount2 above the return address and the home slots of the
// four register arguments.  The entry keeps the second string in r10 and uses
// rax, rcx (the locale, which nothing reads), r9 and r11.  It moves no
// non-volatile register and never rsp: a leaf, which needs no unwind entry.
#define SORT_WEIGHTS _ZN8langfunc15SortWeightTableE
#define FOLDED_WEIGHTS _ZN8langfunc21FoldedSortWeightTableE
#define STRING2 40(%rsp)
#define COUNT2 48(%rsp)
#define WORD_BYTES 8

// Jumps to `target` when the word at `string` would cross into the next page.
.macro word_may_cross string, target
    movl    \string, %eax
    andl    $0xFFF, %eax
    cmpl    $(0x1000 - WORD_BYTES), %eax
    ja      \target
.endm

// Under case folding: the keys of bytes 0 to 3 at `string` packed into `key`
// (byte 0 lowest), each looked up through `temp` in the table at rcx.
.macro packed_keys string, key, key64, temp, temp64
    movzbl  (\string), \key
    movzbl  (%rcx,\key64), \key
    .irp k, 1, 2, 3
    movzbl  \k(\string), \temp
    movzbl  (%rcx,\temp64), \temp
    shll    $(8 * \k), \temp
    orl     \temp, \key
    .endr
.endm

// In `flags`, the high bit of each of `key`'s keys at or below the weight
// limit, and maybe of keys after the first such; other bits besides.
.macro low_keys key, key64, flags
    leal    -ABOVE_WEIGHT_LIMIT(\key64), \flags
    orl     \key, \flags
    xorl    \key, \flags  // (key - limit) & ~key
.endm

    .section .rdata, "dr"
    .p2align 3
.Labove_byte_limit:
    .quad   ABOVE_BYTE_LIMIT * 0x100000001
.Lhigh_bits:
    .quad   HIGH_BITS * 0x100000001

    .text
    .p2align 4
    .globl  CompareStringA
CompareStringA:
    movl    COUNT2, %eax
    andl    %r9d, %eax  // negative when both counts are
    jns     .Lcounted
    movq    STRING2, %r10
    word_may_cross %r8d, .Lrest
    word_may_cross %r10d, .Lrest
    testb   $NORM_IGNORECASE, %dl
    jnz     .Lfolded

    movq    (%r8), %rax
    movq    (%r10), %r11
    movq    %rax, %rcx
    subq    .Labove_byte_limit(%rip), %rcx
    orq     %rax, %rcx
    xorq    %rax, %rcx
    andq    .Lhigh_bits(%rip), %rcx  // the bytes at or below the limit
    movq    %rax, %r9
    xorq    %r11, %r9  // the bytes that differ
    orq     %r9, %rcx
    jz      .Lrest_word
    tzcntq  %rcx, %rcx
    andl    $0x38, %ecx  // the first stop's byte, in bits
    shrq    %cl, %rax
    shrq    %cl, %r11
    movzbl  %al, %eax
    movzbl  %r11b, %r11d
    cmpl    $BYTE_LIMIT, %eax
    jbe     .Lrest_at
    cmpl    $BYTE_LIMIT, %r11d
    jbe     .Lrest_at
    leaq    SORT_WEIGHTS(%rip), %rcx
    movzbl  (%rcx,%rax), %eax
    cmpb    (%rcx,%r11), %al
    sbbl    %eax, %eax
    leal    3(%rax,%rax), %eax  // CSTR_LESS_THAN (1) when below, else CSTR_GREATER_THAN (3)
    ret
    ret

// The keys packed in eax and r11d, the flags of low keys in ecx, where the
// keys differ in r9d; the result is made before the test that may drop it, so
// that the keys' registers serve the test.
.Lfolded:
    leaq    FOLDED_WEIGHTS(%rip), %rcx
    packed_keys %r8, %eax, %rax, %r9d, %r9
    packed_keys %r10, %r11d, %r11, %r9d, %r9
    low_keys %eax, %rax, %ecx
    low_keys %r11d, %r11, %r9d
    orl     %r9d, %ecx
    andl    $HIGH_BITS, %ecx
    shrl    $7, %ecx  // a low key's flag at bit 0 of its byte
    movl    %eax, %r9d
    xorl    %r11d, %r9d
    jz      .Lrest  // four equal keys
    bswapl  %eax
    bswapl  %r11d
    cmpl    %r11d, %eax
    sbbl    %eax, %eax
    leal    3(%rax,%rax), %eax
    leal    -1(%r9), %r11d
    xorl    %r11d, %r9d  // the bits up to the first one that differs
    testl   %r9d, %ecx
    jnz     .Lrest  // a low key at or before the first difference
    ret

.Lcounted:
    jmp     langfunc_compare_string_counted
.Lrest_word:
    movl    $(8 * WORD_BYTES), %ecx
// Both strings moved past the bits in rcx.
.Lrest_at:
    shrl    $3, %ecx
    addq    %rcx, %r8
    addq    %rcx, %r10
// The flags and the strings from where the entry stopped, to the C++ code.
.Lrest:
    movl    %edx, %ecx
    movq    %r8, %rdx
    movq    %r10, %r8
    jmp     langfunc_compare_string_from

#else

// stdcall: the return address at (%esp), then Locale, dwCmpFlags,
// lpString1, cchCount1, lpString2 and cchCount2.  The entry keeps the first
// string in edx and the second in ecx; eax is free, and ebx is saved on the
// stack.
#define SORT_WEIGHTS __ZN8langfunc15SortWeightTableE
#define FOLDED_WEIGHTS __ZN8langfunc21FoldedSortWeightTableE
#define FLAGS 8(%esp)
#define STRING1 12(%esp)
#define COUNT1 16(%esp)
#define STRING2 20(%esp)
#define COUNT2 24(%esp)
#define WORD_BYTES 4

.macro word_may_cross string, target
    movl    \string, %eax
    andl    $0xFFF, %eax
    cmpl    $(0x1000 - WORD_BYTES), %eax
    ja      \target
.endm

// Under case folding: the keys of bytes 0 to 3 at `string` packed into `key`
// (byte 0 lowest), each looked up through `temp`.
.macro packed_keys string, key, temp
    movzbl  (\string), \key
    movzbl  FOLDED_WEIGHTS(\key), \key
    .irp k, 1, 2, 3
    movzbl  \k(\string), \temp
    movzbl  FOLDED_WEIGHTS(\temp), \temp
    shll    $(8 * \k), \temp
    orl     \temp, \key
    .endr
.endm

// In `flags`, the high bit of each of `key`'s keys at or below the weight
// limit, and maybe of keys after the first such; other bits besides.
.macro low_keys key, flags
    leal    -ABOVE_WEIGHT_LIMIT(\key), \flags
    orl     \key, \flags
    xorl    \key, \flags  // (key - limit) & ~key
.endm

// The flags and the strings moved past the first k bytes, to the C++ code,
// in registers.
.macro go_on k
    movl    FLAGS, %eax
    .if \k
    addl    $\k, %edx
    addl    $\k, %ecx
    .endif
    call    _langfunc_compare_string_from
    ret     $24
.endm

    .text
    .p2align 4
    .globl  _CompareStringA@24
_CompareStringA@24:
    movl    COUNT1, %eax
    andl    COUNT2, %eax  // negative when both counts are
    jns     .Lcounted
    movl    STRING1, %edx
    movl    STRING2, %ecx
    word_may_cross %edx, .Lrest
    word_may_cross %ecx, .Lrest
    testb   $NORM_IGNORECASE, FLAGS
    jnz     .Lfolded

    pushl   %ebx
    movl    (%edx), %eax
    movl    (%ecx), %ebx
    leal    -ABOVE_BYTE_LIMIT(%eax), %ecx
    orl     %eax, %ecx
    xorl    %eax, %ecx
    andl    $HIGH_BITS, %ecx  // the bytes at or below the limit
    movl    %eax, %edx
    xorl    %ebx, %edx  // the bytes that differ
    orl     %edx, %ecx
    jz      .Lplain_rest_word
    tzcntl  %ecx, %ecx
    andl    $0x18, %ecx  // the first stop's byte, in bits
    shrl    %cl, %eax
    shrl    %cl, %ebx
    movzbl  %al, %eax
    movzbl  %bl, %ebx
    cmpl    $BYTE_LIMIT, %eax
    jbe     .Lplain_rest_at
    cmpl    $BYTE_LIMIT, %ebx
    jbe     .Lplain_rest_at
    movzbl  SORT_WEIGHTS(%eax), %eax
    cmpb    SORT_WEIGHTS(%ebx), %al
    popl    %ebx
    sbbl    %eax, %eax
    leal    3(%eax,%eax), %eax  // CSTR_LESS_THAN (1) when below, else CSTR_GREATER_THAN (3)
    ret     $24

// The keys packed in eax and edx, the flags of low keys in ecx, where the
// keys differ in ebx; the result is made before the test that may drop it, so
// that the keys' registers serve the test.
.Lfolded:
    pushl   %ebx
    packed_keys %edx, %eax, %ebx
    packed_keys %ecx, %edx, %ebx
    low_keys %eax, %ecx
    low_keys %edx, %ebx
    orl     %ebx, %ecx
    andl    $HIGH_BITS, %ecx
    shrl    $7, %ecx  // a low key's flag at bit 0 of its byte
    movl    %eax, %ebx
    xorl    %edx, %ebx
    jz      .Lfolded_rest  // four equal keys
    bswapl  %eax
    bswapl  %edx
    cmpl    %edx, %eax
    sbbl    %eax, %eax
    leal    3(%eax,%eax), %eax
    leal    -1(%ebx), %edx
    xorl    %edx, %ebx  // the bits up to the first one that differs
    testl   %ebx, %ecx
    jnz     .Lfolded_rest  // a low key at or before the first difference
    popl    %ebx
    ret     $24

.Lcounted:
    jmp     _langfunc_compare_string_counted@24
.Lplain_rest_word:
    movl    $(8 * WORD_BYTES), %ecx
// Both strings moved past the bits in ecx.
.Lplain_rest_at:
    popl    %ebx
    shrl    $3, %ecx
    movl    STRING1, %edx
    addl    %ecx, %edx
    addl    STRING2, %ecx
.Lrest:
    go_on   0
.Lfolded_rest:
    popl    %ebx
    movl    STRING1, %edx
    movl    STRING2, %ecx
    go_on   0

#endif
