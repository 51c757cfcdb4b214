#include "stdcall_probe.h"

// cdecl: int32_t tervik_probe(const void* fn, const uint32_t* args,
//                             uint32_t count, uint32_t* value)
// EDI keeps ESP from before the pushes; it is callee-saved, so it survives any
// callee that honours the convention, whatever that callee does to ESP.
asm(R"(
    .text
    .globl _tervik_probe
_tervik_probe:
    push ebp
    mov  ebp, esp
    push ebx
    push esi
    push edi
    mov  esi, [ebp+12]
    mov  ecx, [ebp+16]
    mov  edi, esp
1:  test ecx, ecx
    jz   2f
    dec  ecx
    push dword ptr [esi+ecx*4]
    jmp  1b
2:  call dword ptr [ebp+8]
    mov  ecx, [ebp+20]
    mov  [ecx], eax
    mov  eax, esp
    sub  eax, edi
    mov  esp, edi
    pop  edi
    pop  esi
    pop  ebx
    pop  ebp
    ret
)");

extern "C" std::int32_t tervik_probe(const void*, const std::uint32_t*, std::uint32_t, std::uint32_t*);

namespace tervik_test {

ProbeResult probe_stdcall(const void* function, const std::uint32_t* args, std::uint32_t count)
{
    ProbeResult result{};
    result.stack_moved = tervik_probe(function, args, count, &result.value);
    return result;
}

}  // namespace tervik_test
