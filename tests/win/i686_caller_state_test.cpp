// The caller's state across every export of the real DLL, on 32-bit x86:
// entered at each stack alignment mod 16, with sentinels in the callee-saved
// registers and an unusual x87 control word and MXCSR, each export gives its
// answer, on short arguments and on texts long enough for its vector loops,
// and returns with all of these unchanged, the direction flag clear
// and the x87 stack empty (no MMX state left behind).  Each alignment gets a
// fresh load, so every export's first call of a life, which may set up
// tables or choose a code path for the processor, is among those checked.
// This program references no export, so each load is a real one.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "export_calls.h"
#include "i686_state_probe.h"

using tervik_test::Export;
using tervik_test::exports;
using tervik_test::long_calls;
using namespace tervik_test::i686;

namespace {

// Round toward zero at 24-bit precision, all exceptions masked; for SSE,
// round toward zero and flush to zero.  Neither is what a compiler's start-up
// code sets.
constexpr std::uint16_t kX87Control = 0x0C7F;
constexpr std::uint32_t kMxcsr = 0xFF80;

CallerState at_offset(std::uint32_t offset)
{
    return {offset, 0xB0B1B2B3, 0x51525354, 0xD0D1D2D3, 0xE0E1E2E3, kX87Control, kMxcsr};
}

// The failures of one call, as one line each; empty when the state was kept.
std::string broken_rules(const CallerState& in, const ReturnState& out)
{
    std::string broken;
    auto check = [&](bool kept, const char* what) {
        if (!kept) broken += std::string(" ") + what + ";";
    };
    check(out.ebx == in.ebx, "EBX changed");
    check(out.esi == in.esi, "ESI changed");
    check(out.edi == in.edi, "EDI changed");
    check(out.ebp == in.ebp, "EBP changed");
    check((out.eflags & kDirectionFlag) == 0, "direction flag set");
    check(out.x87_control == in.x87_control, "x87 control word changed");
    check(out.x87_tag == kEmptyTags, "x87 registers in use");
    check((out.x87_status & 0x3800) == 0, "x87 stack top moved");
    check((out.mxcsr & kMxcsrControl) == (in.mxcsr & kMxcsrControl), "MXCSR control changed");
    return broken;
}

TEST(I686Probe, EntersAtEachAlignmentAndSeesEveryBrokenRule)
{
    const std::uint32_t args[3] = {};
    for (std::uint32_t count = 0; count <= 3; ++count) {
        for (std::uint32_t offset : {0u, 4u, 8u, 12u}) {
            const CallerState in = at_offset(offset);
            const ReturnState out = call_from(in, reinterpret_cast<const void*>(&tervik_i686_record_entry_esp), args, count);
            EXPECT_EQ(recorded_entry_esp() % 16, offset) << count << " arguments";
            EXPECT_EQ(out.stack_moved, -4 * static_cast<std::int32_t>(count)) << "a cdecl callee leaves its arguments";
            EXPECT_EQ(broken_rules(in, out), "");
        }
    }
    struct Fault {
        void (*callee)();
        const char* rule;
    };
    const Fault faults[] = {
        {tervik_i686_clobber_ebx, " EBX changed;"},
        {tervik_i686_clobber_ebp, " EBP changed;"},
        {tervik_i686_leave_direction_set, " direction flag set;"},
        {tervik_i686_leave_mmx_state, " x87 registers in use;"},
        {tervik_i686_change_x87_control, " x87 control word changed;"},
        {tervik_i686_change_mxcsr, " MXCSR control changed;"},
    };
    for (const Fault& f : faults) {
        const CallerState in = at_offset(0);
        EXPECT_EQ(broken_rules(in, call_from(in, reinterpret_cast<const void*>(f.callee), nullptr, 0)), f.rule);
    }
}

TEST(I686CallerState, EveryExportKeepsTheCallersStateAtEveryAlignmentFromItsFirstCall)
{
    ASSERT_EQ(GetModuleHandleA("tervik.dll"), nullptr) << "already loaded: the first calls would not be first";
    for (std::uint32_t offset : {0u, 4u, 8u, 12u}) {
        HMODULE module = LoadLibraryA("tervik.dll");
        ASSERT_NE(module, nullptr);
        for (const char* call : {"first", "later"}) {
            std::vector<Export> calls = exports();
            calls.insert(calls.end(), long_calls().begin(), long_calls().end());
            for (const auto& e : calls) {
                const CallerState in = at_offset(offset);
                const ReturnState out = call_from(in, reinterpret_cast<const void*>(GetProcAddress(module, e.name)),
                                                  e.args.data(), static_cast<std::uint32_t>(e.args.size()));
                SCOPED_TRACE(testing::Message() << e.name << ", " << call << " call, entered at ESP = " << offset
                                                << " mod 16");
                EXPECT_EQ(broken_rules(in, out), "");
                EXPECT_EQ(out.stack_moved, 0);
                EXPECT_EQ(out.eax & e.result_mask, e.result);
            }
        }
        ASSERT_TRUE(FreeLibrary(module));
    }
}

}  // namespace
