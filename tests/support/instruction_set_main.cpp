// The main of the native tests: every test runs on the instruction set that
// --instruction-set= names (a name of the registry, base/instruction_sets.h;
// default: the best this CPU supports).  A set that the CPU lacks skips the run with exit code 77.
// Under Wine, standard output is in binary mode, as in win_test_main.cpp.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "instruction_set_testing.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using langfunc::InstructionSet;

constexpr int kSkipped = 77;

}  // namespace

int main(int argc, char** argv)
{
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    InstructionSet set = langfunc::supported_instruction_set();
    const char* name = "the best supported";
    constexpr char kOption[] = "--instruction-set=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kOption, sizeof kOption - 1) != 0) continue;
        name = argv[i] + sizeof kOption - 1;
        bool known = false;
        for (InstructionSet each : langfunc::kInstructionSets)
            if (std::strcmp(langfunc::instruction_set_name(each), name) == 0) set = each, known = true;
        if (!known) {
            std::fprintf(stderr, "unknown instruction set %s\n", name);
            return 2;
        }
    }
    if (set > langfunc::supported_instruction_set()) {
        std::printf("skipped: this CPU lacks %s\n", name);
        return kSkipped;
    }
    langfunc::testing::use_instruction_set(set);
    std::printf("instruction set: %s\n", name);
    return RUN_ALL_TESTS();
}
