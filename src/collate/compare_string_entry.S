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
// first four bytes of each string, which are then their keys, into a word in
// string order (the first key highest): when no key at or below its limit
// comes before or at the first place where the keys differ, the two words
// decide.
// Two equal first words (4 bytes under case folding and on 32-bit x86)
// decide nothing and go straight on, so that strings with long equal
// beginnings, as a host's keys often have, pay nothing for the packing.
// Anything else, and strings whose word would cross into the next page, goes
// to the C++ code from the place the entry reached
// (langfunc_compare_string_from, and with counts
// langfunc_compare_string_counted).  The bytes passed before that place had
// equal keys and needed no full step, so the comparison from there has the
// result of the whole.
//
// The bytes at or below a limit are flagged with the borrow trick: in
// (w - k * 0x01..) & ~w & 0x80.., k one above the limit, every such byte has
// its high bit set, and a borrow can set it besides only in a byte equal to
// k just above such a byte.  In the plain word the string's first byte is
// the lowest, so the lowest flag is the first byte at or below the limit; in
// the packed keys the first key is the highest, and a flag that a borrow sets
// there only hands on a comparison the entry could have decided.  tzcnt runs
// as bsf where the CPU lacks it, with the same result on the nonzero words it
// is given.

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
// rax, rcx (the locale, which nothing reads), r9 and r11, and under case
// folding rdx, with the flags in its home slot meanwhile.  It moves no
// non-volatile register and never rsp: a leaf, which needs no unwind entry.
#define SORT_WEIGHTS _ZN8langfunc15SortWeightTableE
#define FOLDED_WEIGHTS _ZN8langfunc21FoldedSortWeightTableE
#define FLAGS_HOME 16(%rsp)  // the home slot of rdx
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

// Under case folding: keys 0 to 3 of `string` packed into eax in string
// order (key 0 highest), each the entry of its byte in the table at rcx,
// looked up through rdx; keys 0 and 2 go straight into ah, keys 0 and 1
// through r11.
.macro packed_keys string
    movzbl  1(\string), %edx
    movzbl  (%rcx,%rdx), %eax
    movzbl  (\string), %edx
    movb    (%rcx,%rdx), %ah
    shll    $16, %eax
    movl    %eax, %r11d
    movzbl  3(\string), %edx
    movzbl  (%rcx,%rdx), %eax
    movzbl  2(\string), %edx
    movb    (%rcx,%rdx), %ah
    orl     %r11d, %eax
.endm

// In `flags`, the high bit of each of `key`'s keys at or below the weight
// limit, and maybe of a key one above it over such a key; other bits besides.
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

// The keys packed in r9d for the first string and in eax for the second,
// the flags in the home slot of rdx meanwhile; then the flags of low keys in
// r11d, where the keys differ in edx.  The result is made before the test
// that may drop it, so that the keys' registers serve the test.
.Lfolded:
    movl    (%r8), %eax
    cmpl    (%r10), %eax
    je      .Lrest  // equal words: nothing to decide here
    movl    %edx, FLAGS_HOME
    leaq    FOLDED_WEIGHTS(%rip), %rcx
    packed_keys %r8
    movl    %eax, %r9d
    packed_keys %r10
    low_keys %r9d, %r9, %r11d
    low_keys %eax, %rax, %edx
    orl     %edx, %r11d
    andl    $HIGH_BITS, %r11d
    movl    %r9d, %edx
    xorl    %eax, %edx
    jz      .Lfolded_rest  // four equal keys
    cmpl    %eax, %r9d
    sbbl    %eax, %eax
    leal    3(%rax,%rax), %eax
    bsrl    %edx, %ecx  // a bit of the first byte where the keys differ
    shrl    %cl, %r11d  // leaves the flags of that byte and those before it
    jnz     .Lfolded_rest  // a low key at or before the first difference
    ret

.Lfolded_rest:
    movl    FLAGS_HOME, %edx
    jmp     .Lrest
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
#define STRING2_PAST_EBX 24(%esp)  // lpString2 once ebx is saved
#define WORD_BYTES 4

.macro word_may_cross string, target
    movl    \string, %eax
    andl    $0xFFF, %eax
    cmpl    $(0x1000 - WORD_BYTES), %eax
    ja      \target
.endm

// Under case folding: key k is the FOLDED_WEIGHTS entry of byte k of a
// string, looked up through `index` (a byte is loaded into it, then its key
// into `into`, where the 8-bit register names a byte of a wider one).
.macro key k, string, index, into
    movzbl  \k(\string), \index
    .ifc \into,%ah
    movb    FOLDED_WEIGHTS(\index), \into
    .else
    .ifc \into,%bh
    movb    FOLDED_WEIGHTS(\index), \into
    .else
    .ifc \into,%ch
    movb    FOLDED_WEIGHTS(\index), \into
    .else
    movzbl  FOLDED_WEIGHTS(\index), \into
    .endif
    .endif
    .endif
.endm

// In `flags`, the high bit of each of `key`'s keys at or below the weight
// limit, and maybe of a key one above it over such a key; other bits besides.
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
    movl    (%edx), %eax
    cmpl    (%ecx), %eax
    je      .Lrest  // equal words: nothing to decide here
    testb   $NORM_IGNORECASE, FLAGS
    jnz     .Lfolded

    pushl   %ebx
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

// Keys 0 to 3 packed into eax for the first string and into ecx for the
// second in string order (key 0 highest), keys 0 and 1 through ebx, the
// second string's address loaded again into ecx; then the flags of low keys
// in ebx, where the keys differ in edx.  The result is made before the test that may drop
// it, so that the keys' registers serve the test.
    .p2align 4
.Lfolded:
    pushl   %ebx
    key     3, %edx, %ecx, %eax
    key     2, %edx, %ecx, %ah
    key     1, %edx, %ecx, %ebx
    key     0, %edx, %ecx, %bh
    shll    $16, %ebx
    orl     %ebx, %eax
    movl    STRING2_PAST_EBX, %ecx
    key     1, %ecx, %edx, %ebx
    key     0, %ecx, %edx, %bh
    shll    $16, %ebx
    movzbl  2(%ecx), %edx
    key     3, %ecx, %ecx, %ecx
    movb    FOLDED_WEIGHTS(%edx), %ch  // key 2
    orl     %ebx, %ecx
    low_keys %eax, %ebx
    low_keys %ecx, %edx
    orl     %edx, %ebx
    andl    $HIGH_BITS, %ebx
    movl    %eax, %edx
    xorl    %ecx, %edx
    jz      .Lfolded_rest  // four equal keys
    cmpl    %ecx, %eax
    sbbl    %eax, %eax
    leal    3(%eax,%eax), %eax
    bsrl    %edx, %ecx  // a bit of the first byte where the keys differ
    shrl    %cl, %ebx  // leaves the flags of that byte and those before it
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
