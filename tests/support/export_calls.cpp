/*
 * Runs an export through the probe of this build's bitness and turns what the probe measured into
 * the returned value and a readable list of broken calling rules, empty when none was broken.
 */
#include "export_calls.h"

#if defined(__x86_64__)
#include "x64_probe.h"
#else
#include "stdcall_probe.h"
#endif

namespace tervik_test {

ExportCall call_export(const void* function, const std::vector<Word>& args)
{
#if defined(__x86_64__)
    const auto r = probe_x64(function, args.data(), static_cast<std::uint32_t>(args.size()));
    // The probe's own findings open the list; each failed check below appends to it.
    std::string broken = r.clobbered;
    auto add = [&](const std::string& what) { broken += (broken.empty() ? "" : ", ") + what; };
    if (r.stack_moved != 0) add("moved RSP by " + std::to_string(r.stack_moved));
    if (r.direction_flag) add("left DF set");
    if (r.x87_control != kProbeX87Control) add("changed the x87 control word");
    if (r.mxcsr_control != kProbeMxcsrControl) add("changed MXCSR's control bits");
    return {r.rax, broken};
#else
    const std::vector<std::uint32_t> slots(args.begin(), args.end());
    const auto r = probe_stdcall(function, slots.data(), static_cast<std::uint32_t>(slots.size()));
    // A stdcall callee removes its own arguments, so ESP must return unmoved.
    if (r.stack_moved == 0) return {r.value, ""};
    return {r.value, "moved ESP by " + std::to_string(r.stack_moved) + " after " + std::to_string(args.size() * 4) +
                         " argument bytes"};
#endif
}

}  // namespace tervik_test
