// libtervik against the real tervik.dll: the DLL of each bitness, run under
// Wine, writes the transcript of a run of random calls of every export
// (call_transcript.h); the library makes the same calls through the exports'
// conventions on each instruction set this CPU has, and every result and
// every byte of memory the calls were given must be the same.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "call_transcript.h"
#include "instruction_set_testing.h"
#include "tervik_exports.h"
#include "win32_over_tervik.h"

namespace {

using call_transcript::Unit;
using langfunc::InstructionSet;

constexpr std::uint64_t kSeed = 22;
constexpr long kRounds = 50000;

// The library over the transcript's types, through the exports'
// conventions: each row of the list of exports calls win32_over_tervik.h's
// function of its name.
struct Library {
#define LIBRARY_EXPORT(name, ordinal, parameters) \
    template <typename... Args>                   \
    auto name(Args... args)                       \
    {                                             \
        return win32_over_tervik::name(args...);  \
    }
    TERVIK_EXPORTS(LIBRARY_EXPORT)
#undef LIBRARY_EXPORT
};

// The pieces of a transcript: call lines, and areas ("N:" and N bytes).
struct Pieces {
    explicit Pieces(const std::string& t) : text(t) {}
    // The next piece from `at`, moving `at` past it; false at the end.
    bool next(size_t& at, std::string& piece) const
    {
        if (at >= text.size()) return false;
        size_t end;
        if (text[at] >= '0' && text[at] <= '9') {
            const size_t colon = text.find(':', at);
            end = colon + 1 + std::stoul(text.substr(at, colon - at)) + 1;
        } else {
            end = text.find('\n', at) + 1;
        }
        piece = text.substr(at, end - at);
        at = end;
        return true;
    }
    const std::string& text;
};

// Where two transcripts first differ, as the call and the first different
// byte of its area; empty when they are the same.  Counts the calls.
std::string first_difference(const std::string& dll, const std::string& library, long& calls)
{
    const Pieces a(dll), b(library);
    size_t at_a = 0, at_b = 0;
    std::string piece_a, piece_b, call;
    calls = 0;
    for (;;) {
        const bool more_a = a.next(at_a, piece_a), more_b = b.next(at_b, piece_b);
        if (!more_a && !more_b) return "";
        if (more_a != more_b) return "one transcript ends after " + call;
        if (piece_a[0] < '0' || piece_a[0] > '9') call = piece_a, ++calls;
        if (piece_a == piece_b) continue;
        if (call == piece_a) return "the DLL: " + piece_a + "the library: " + piece_b;
        size_t i = 0;
        while (i < piece_a.size() && i < piece_b.size() && piece_a[i] == piece_b[i]) ++i;
        std::ostringstream where;
        where << call << "differs in its memory at byte " << i - piece_a.find(':') - 1 << " of " << piece_a.size();
        return where.str();
    }
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The DLL's transcript from the Windows build tree `tree`.
std::string dll_transcript(const std::string& tree)
{
    char name[] = "/tmp/tervik-dll-transcript-XXXXXX";
    const int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    close(fd);
    // Through wine-test-run, which sets apart the faults of Wine itself.
    const std::string command = tree + "/wine-test-run " + tree + "/bin/tervik_transcript.exe " + std::to_string(kSeed) +
                                " " + std::to_string(kRounds) + " " + name;
    const int status = std::system(command.c_str());
    std::string transcript = read_file(name);
    unlink(name);
    EXPECT_EQ(status, 0) << command;
    return transcript;
}

std::vector<std::string> windows_trees()
{
    std::vector<std::string> trees;
    std::istringstream list(TERVIK_WINDOWS_TREES);
    for (std::string tree; std::getline(list, tree, '|');)
        if (!tree.empty()) trees.push_back(tree);
    return trees;
}

TEST(DllAgreement, EveryCallGivesTheDllsResultAndBytesOnEveryInstructionSet)
{
    const auto trees = windows_trees();
    if (trees.empty()) GTEST_SKIP() << "no Windows build trees given (TERVIK_WINDOWS_TREES)";
    // Each DLL's transcript once; the library's, which no tree changes, once
    // for each instruction set, held to every DLL's.
    std::vector<std::string> dlls;
    for (const std::string& tree : trees) {
        dlls.push_back(dll_transcript(tree));
        ASSERT_FALSE(dlls.back().empty()) << tree;
    }
    const InstructionSet best = langfunc::supported_instruction_set();
    for (auto set = InstructionSet::Scalar; set <= best; set = static_cast<InstructionSet>(int(set) + 1)) {
        langfunc::testing::use_instruction_set(set);
        Library library;
        const std::string own = call_transcript::make(library, kSeed, kRounds).text();
        for (std::size_t i = 0; i < trees.size(); ++i) {
            long calls = 0;
            EXPECT_EQ(first_difference(dlls[i], own, calls), "") << trees[i] << ", instruction set " << int(set);
            std::printf("%s, instruction set %d: %ld calls, %zu bytes of transcript compared\n", trees[i].c_str(),
                        int(set), calls, own.size());
        }
    }
    langfunc::testing::use_instruction_set(best);
}

}  // namespace
