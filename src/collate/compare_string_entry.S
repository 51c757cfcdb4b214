// The entry of CompareStringA in tervik.dll, for both bitnesses: the first
// four steps of two zero-terminated strings, where a sort decides most of its
// comparisons, made in a few scratch registers with nothing to set up.  It
// keeps every register the caller keeps, writes no memory but the stack, and
// leaves the direction flag, the x87 unit and MXCSR alone.
//
// Without case folding a step passes two equal bytes and decides on two
// different ones by their SortWeightTable weights.  Under NORM_IGNORECASE it
// compares the bytes' FoldedSortWeightTable weights, which are then their
// keys: equal ones pass, different ones decide.  A byte (or folded weight) at
// or below its limit, as the zero byte, the apostrophe and the hyphen-minus
// are, ends the steps, and so does an end position at the start: the C++
// code makes the comparison from there (langfunc_compare_string_from, and
// with counts langfunc_compare_string_counted).  The steps passed before it
// had equal keys and needed no full step, so the comparison from there has
// the result of the whole.

#include "compare_string_entry.h"

#define BYTE_LIMIT LANGFUNC_ENTRY_BYTE_LIMIT
#define WEIGHT_LIMIT LANGFUNC_ENTRY_WEIGHT_LIMIT
#define NORM_IGNORECASE 0x01  // in the low byte of the flags

// `step` (a macro of one argument) for each of the four first steps.
.macro each_step step
    .irp k, 0, 1, 2, 3
    \step \k
    .endr
.endm

#ifdef __x86_64__

// Microsoft x64: the flags in edx, lpString1 in r8, cchCount1 in r9d,
// lpString2 and cchCount2 above the return address and the home slots of the
// four register arguments.  The steps keep the second string in r10 and use
// rax, r11 and rcx (the locale, which nothing reads).  The function moves no
// non-volatile register and never rsp: a leaf, which needs no unwind entry.
#define SORT_WEIGHTS _ZN8langfunc15SortWeightTableE
#define FOLDED_WEIGHTS _ZN8langfunc21FoldedSortWeightTableE
#define STRING2 40(%rsp)
#define COUNT2 48(%rsp)

// Step k of the plain comparison: the bytes in eax and r11d.
.macro plain_step k
    movzbl  \k(%r8), %eax
    movzbl  \k(%r10), %r11d
    cmpl    %r11d, %eax
    jne     .Lplain_differ\k
    cmpl    $BYTE_LIMIT, %eax
    jbe     .Lrest\k
.endm

.macro plain_differ k
.Lplain_differ\k:
    cmpl    $BYTE_LIMIT, %eax
    jbe     .Lrest\k
    cmpl    $BYTE_LIMIT, %r11d
    jbe     .Lrest\k
    leaq    SORT_WEIGHTS(%rip), %rcx
    movzbl  (%rcx,%rax), %eax
    cmpb    (%rcx,%r11), %al
    sbbl    %eax, %eax
    leal    3(%rax,%rax), %eax  // CSTR_LESS_THAN (1) when below, else CSTR_GREATER_THAN (3)
    ret
.endm

// Step k under case folding: the weights in eax and r11d, the table in rcx.
.macro folded_step k
    movzbl  \k(%r8), %eax
    movzbl  \k(%r10), %r11d
    movzbl  (%rcx,%rax), %eax
    movzbl  (%rcx,%r11), %r11d
    cmpl    %r11d, %eax
    jne     .Lfolded_differ\k
    cmpl    $WEIGHT_LIMIT, %eax
    jbe     .Lrest\k
.endm

.macro folded_differ k
.Lfolded_differ\k:
    cmpl    $WEIGHT_LIMIT, %eax
    jbe     .Lrest\k
    cmpl    $WEIGHT_LIMIT, %r11d
    jbe     .Lrest\k
    cmpl    %r11d, %eax
    sbbl    %eax, %eax
    leal    3(%rax,%rax), %eax
    ret
.endm

// The flags and the strings moved past the first k steps, to the C++ code.
.macro rest k
.Lrest\k:
    movl    %edx, %ecx
    leaq    \k(%r8), %rdx
    leaq    \k(%r10), %r8
    jmp     langfunc_compare_string_from
.endm

    .text
    .p2align 4
    .globl  CompareStringA
CompareStringA:
    movl    COUNT2, %eax
    andl    %r9d, %eax  // negative when both counts are
    jns     .Lcounted
    movq    STRING2, %r10
    testb   $NORM_IGNORECASE, %dl
    jnz     .Lfolded
    each_step plain_step
    rest    4
.Lfolded:
    leaq    FOLDED_WEIGHTS(%rip), %rcx
    each_step folded_step
    jmp     .Lrest4

    each_step plain_differ
    each_step folded_differ
.Lcounted:
    jmp     langfunc_compare_string_counted
    each_step rest

#else

// stdcall: the return address at (%esp), then Locale, dwCmpFlags,
// lpString1, cchCount1, lpString2 and cchCount2.  The steps keep the first
// string in edx and the second in ecx; eax is free, and under case folding
// ebx, saved on the stack.
#define SORT_WEIGHTS __ZN8langfunc15SortWeightTableE
#define FOLDED_WEIGHTS __ZN8langfunc21FoldedSortWeightTableE
#define FLAGS 8(%esp)
#define STRING1 12(%esp)
#define COUNT1 16(%esp)
#define STRING2 20(%esp)
#define COUNT2 24(%esp)

// Step k of the plain comparison: the first string's byte in eax, compared
// with the second's in memory.
.macro plain_step k
    movzbl  \k(%edx), %eax
    cmpb    \k(%ecx), %al
    jne     .Lplain_differ\k
    cmpb    $BYTE_LIMIT, %al
    jbe     .Lrest\k
.endm

// The second byte takes ecx once the comparison is decided here.
.macro plain_differ k
.Lplain_differ\k:
    cmpb    $BYTE_LIMIT, %al
    jbe     .Lrest\k
    cmpb    $BYTE_LIMIT, \k(%ecx)
    jbe     .Lrest\k
    movzbl  \k(%ecx), %ecx
    movzbl  SORT_WEIGHTS(%eax), %eax
    cmpb    SORT_WEIGHTS(%ecx), %al
    sbbl    %eax, %eax
    leal    3(%eax,%eax), %eax  // CSTR_LESS_THAN (1) when below, else CSTR_GREATER_THAN (3)
    ret     $24
.endm

// Step k under case folding: the weights in eax and ebx.
.macro folded_step k
    movzbl  \k(%edx), %eax
    movzbl  \k(%ecx), %ebx
    movzbl  FOLDED_WEIGHTS(%eax), %eax
    movzbl  FOLDED_WEIGHTS(%ebx), %ebx
    cmpl    %ebx, %eax
    jne     .Lfolded_differ\k
    cmpl    $WEIGHT_LIMIT, %eax
    jbe     .Lfolded_rest\k
.endm

.macro folded_differ k
.Lfolded_differ\k:
    cmpl    $WEIGHT_LIMIT, %eax
    jbe     .Lfolded_rest\k
    cmpl    $WEIGHT_LIMIT, %ebx
    jbe     .Lfolded_rest\k
    cmpl    %ebx, %eax
    popl    %ebx
    sbbl    %eax, %eax
    leal    3(%eax,%eax), %eax
    ret     $24
.endm

// The flags and the strings moved past the first k steps, to the C++ code,
// in registers.
.macro go_on k
    movl    FLAGS, %eax
    addl    $\k, %edx
    addl    $\k, %ecx
    call    _langfunc_compare_string_from
    ret     $24
.endm

.macro rest k
.Lrest\k:
    go_on   \k
.endm

.macro folded_rest k
.Lfolded_rest\k:
    popl    %ebx
    go_on   \k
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
    testb   $NORM_IGNORECASE, FLAGS
    jnz     .Lfolded
    each_step plain_step
    rest    4
.Lfolded:
    pushl   %ebx
    each_step folded_step
    folded_rest 4

    each_step plain_differ
    each_step folded_differ
.Lcounted:
    jmp     _langfunc_compare_string_counted@24
    each_step rest
    each_step folded_rest

#endif
