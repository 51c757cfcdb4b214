// The x64 probe itself: a callee that breaks each rule it checks must show
// in its report, or the frame tests that rely on it would pass on anything.
#include <gtest/gtest.h>

#include <cstdint>

#include "x64_probe.h"

extern "C" {
void bad_keeps_all();
void bad_rbx();
void bad_r15_and_xmm6();
void bad_xmm15();
void bad_direction_flag();
void bad_mxcsr();
void bad_x87();
void bad_stack();
}

// Each breaks one rule; bad_keeps_all breaks none and returns RCX + R9 + the
// fifth and sixth arguments, so that the argument registers and slots show too.
asm(R"(
    .intel_syntax noprefix
    .text
bad_keeps_all:
    lea  rax, [rcx+r9]
    add  rax, [rsp+40]
    add  rax, [rsp+48]
    ret
bad_rbx:
    xor  ebx, ebx
    ret
bad_r15_and_xmm6:
    inc  r15
    pxor xmm6, xmm6
    ret
bad_xmm15:
    pcmpeqd xmm15, xmm15
    ret
bad_direction_flag:
    std
    ret
bad_mxcsr:
    sub  rsp, 8
    mov  dword ptr [rsp], 0x1F80
    ldmxcsr [rsp]
    add  rsp, 8
    ret
bad_x87:
    fninit
    ret
bad_stack:
    ret 8
    .att_syntax prefix
)");

namespace {

using tervik_test::probe_x64;

TEST(X64Probe, PassesArgumentsInRegistersAndSlotsAndSeesNoFaultInAGoodCallee)
{
    const std::uint64_t args[] = {0x1000000000000001, 2, 3, 0x20, 0x300, 0x4000};
    const auto r = probe_x64(reinterpret_cast<const void*>(&bad_keeps_all), args, 6);
    EXPECT_EQ(r.rax, 0x1000000000004321u);
    EXPECT_EQ(r.clobbered, "");
    EXPECT_EQ(r.stack_moved, 0);
    EXPECT_FALSE(r.direction_flag);
    EXPECT_EQ(r.x87_control, tervik_test::kProbeX87Control);
    EXPECT_EQ(r.mxcsr_control, tervik_test::kProbeMxcsrControl);
}

TEST(X64Probe, ReportsEachBrokenRule)
{
    auto probe = [](void (*callee)()) { return probe_x64(reinterpret_cast<const void*>(callee), nullptr, 0); };
    EXPECT_EQ(probe(bad_rbx).clobbered, "rbx");
    EXPECT_EQ(probe(bad_r15_and_xmm6).clobbered, "r15 xmm6");
    EXPECT_EQ(probe(bad_xmm15).clobbered, "xmm15");
    EXPECT_TRUE(probe(bad_direction_flag).direction_flag);
    EXPECT_EQ(probe(bad_mxcsr).mxcsr_control, 0x1F80u);
    EXPECT_EQ(probe(bad_x87).x87_control, 0x037Fu);
    EXPECT_EQ(probe(bad_stack).stack_moved, 8);
}

}  // namespace
