// tervik_paths_bench: the library's exports on each instruction set this CPU
// has, scalar, SSE2, AVX2 and AVX-512, on the benchmark's texts.  tervik.dll
// under Wine always runs the best one, so this is where the paths are set
// side by side: in the native build (x86-64, no sanitizer), and in both
// Windows trees on the DLL's sources linked statically with the tests'
// switch of the set, run under Wine.  Throughput is the best of 7
// measurements of at least 20 ms.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "collate_sorts.h"
#include "instruction_set_testing.h"
#ifndef _WIN32
#include "conversions.h"
#include "unicode.h"
#endif
#include "langfunc.h"
#include "sort_keys.h"
#include "text.h"

namespace {

using langfunc::InstructionSet;

// Windows-1257, the Baltic code page of the Lithuanian text. It has one byte per character, so
// byte counts serve as WCHAR counts throughout.
constexpr UINT kCodePage = 1257;

// Returns the seconds of one pass. Each round repeats the pass until 20 ms have gone by and takes
// the average; the lowest average of the 7 rounds wins. With a pass of 6 ms, three make 18 ms, so
// a fourth runs and the round gives 24 / 4 = 6 ms. A pass longer than 20 ms runs once per round.
double seconds_per_pass(const std::function<void()>& pass)
{
    using Clock = std::chrono::steady_clock;
    double best = 1e30;
    for (int round = 0; round < 7; ++round) {
        long passes = 0;
        const auto start = Clock::now();
        double elapsed = 0;
        do {
            pass();
            ++passes;
            elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        } while (elapsed < 0.020);
        // The lowest average is kept because other load on the machine can only make a round
        // slower.
        if (elapsed / passes < best) best = elapsed / passes;
    }
    return best;
}

struct Workload {
    std::string name;
    const char* unit;
    double units_per_pass;  // millions
    std::function<void()> pass;
};

// Takes the sums of results; being volatile, it keeps the compiler from dropping calls whose
// answers nobody else reads.
volatile long sink;

}  // namespace

// With --sort-keys, only the sort keys' tables; with --collate-sorts, only
// the sorts by CompareStringA; with --unicode, only the UTF-8 rows.
int main(int argc, char** argv)
{
    // The options are looked for in the first argument only and handled before the 16 MiB texts
    // are built, so a partial run starts at once. Any other argument is ignored and the full
    // report runs.
    if (argc > 1 && std::strcmp(argv[1], "--sort-keys") == 0) {
        report_sort_keys();
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--collate-sorts") == 0) {
        report_collate_sorts();
        return 0;
    }
#ifndef _WIN32
    if (argc > 1 && std::strcmp(argv[1], "--unicode") == 0) {
        report_unicode();
        return 0;
    }
#endif
    const std::string text = bench::cyrillic_latin_text(16u << 20, 1);
    const bench::Pieces pieces = bench::cut_pieces(text, 4096, 8, 32, 2);
    // The copy sets the size; the call then fills it with the OEM form of the same text, the input
    // of the long OemToCharBuffA row.
    std::string oem = text;
    CharToOemBuffA(text.data(), &oem[0], static_cast<DWORD>(oem.size()));
    const std::string lithuanian = bench::lithuanian_text(16u << 20, 0.08, 7);
    std::vector<WCHAR> wide(lithuanian.size() + 1, 0);
    MultiByteToWideChar(kCodePage, 0, lithuanian.data(), static_cast<int>(lithuanian.size()), wide.data(),
                        static_cast<int>(lithuanian.size()));
    const bench::Pieces short_lt = bench::cut_pieces(lithuanian, 4096, 8, 64, 3);
    std::vector<WCHAR> short_wide(short_lt.arena.size());
    // Converts the whole arena in one call, terminators included. As each byte becomes one WCHAR,
    // the offsets and lengths in short_lt hold for short_wide too, and the zeros carried over are
    // what the rows passing -1 stop at.
    MultiByteToWideChar(kCodePage, 0, short_lt.arena.data(), static_cast<int>(short_lt.arena.size()),
                        short_wide.data(), static_cast<int>(short_wide.size()));

    // The case functions write in place, so they get work and short_work, and the originals stay
    // intact for the other rows. `same` is a second copy of the pieces, so that the equal pairs
    // lie at different addresses.
    std::string work = text, target(text.size(), '\0'), short_work = pieces.arena, short_target = pieces.arena,
                same = pieces.arena;
    std::vector<WCHAR> wide_target(lithuanian.size() + 1);
    std::string bytes_target(lithuanian.size() + 1, '\0');
    const int size = static_cast<int>(lithuanian.size());
    // Despite its name, mib holds millions of characters: 16777216 bytes give 16.777. A short row
    // makes 4096 calls per pass, so a pass of 40.96 microseconds gives 0.004096 / 0.00004096 = 100
    // Mcall/s.
    const double mib = text.size() / 1e6, calls = 4096 / 1e6;

    // The lambdas hold references to the buffers above, which must therefore outlive this list.
    // Rows share targets, which is fine as they run one after another and no row reads what
    // another wrote to a target.
    const std::vector<Workload> workloads = {
        {"CharUpperBuffA 16 MiB", "Mchar/s", mib,
         [&] { CharUpperBuffA(&work[0], static_cast<DWORD>(work.size())); }},
        {"CharToOemBuffA 16 MiB", "Mchar/s", mib,
         [&] { CharToOemBuffA(text.data(), &target[0], static_cast<DWORD>(text.size())); }},
        {"OemToCharBuffA 16 MiB", "Mchar/s", mib,
         [&] { OemToCharBuffA(oem.data(), &target[0], static_cast<DWORD>(oem.size())); }},
        {"CharUpperBuffA 8-32 bytes", "Mcall/s", calls,
         [&] {
             for (size_t i = 0; i < pieces.offset.size(); ++i)
                 CharUpperBuffA(&short_work[pieces.offset[i]], pieces.length[i]);
         }},
        {"CharUpperA 8-32 bytes", "Mcall/s", calls,
         [&] {
             // Unlike the row above, no length is passed: the function has to find each
             // terminator, and that search is part of the time.
             for (size_t i = 0; i < pieces.offset.size(); ++i) CharUpperA(&short_work[pieces.offset[i]]);
         }},
        {"CharToOemBuffA 8-32 bytes", "Mcall/s", calls,
         [&] {
             for (size_t i = 0; i < pieces.offset.size(); ++i)
                 CharToOemBuffA(&pieces.arena[pieces.offset[i]], &short_target[pieces.offset[i]], pieces.length[i]);
         }},
        {"CharLowerA 8-32 bytes", "Mcall/s", calls,
         [&] {
             for (size_t i = 0; i < pieces.offset.size(); ++i) CharLowerA(&short_work[pieces.offset[i]]);
         }},
        {"CharToOemA 8-32 bytes", "Mcall/s", calls,
         [&] {
             for (size_t i = 0; i < pieces.offset.size(); ++i)
                 CharToOemA(&pieces.arena[pieces.offset[i]], &short_target[pieces.offset[i]]);
         }},
        {"OemToCharA 8-32 bytes", "Mcall/s", calls,
         [&] {
             for (size_t i = 0; i < pieces.offset.size(); ++i)
                 OemToCharA(&pieces.arena[pieces.offset[i]], &short_target[pieces.offset[i]]);
         }},
        {"CompareStringA 8-32 bytes, equal pairs", "Mcall/s", calls,
         [&] {
             // Equal strings have no first difference to stop at, so each pair is compared to its
             // end. An equal pair answers CSTR_EQUAL, which is 2, so a pass adds 8192 to the sum.
             long sum = 0;
             for (size_t i = 0; i < pieces.offset.size(); ++i)
                 sum += CompareStringA(0x0427, 0, pieces.arena.data() + pieces.offset[i], -1,
                                       same.data() + pieces.offset[i], -1);
             sink = sink + sum;
         }},
        {"MultiByteToWideChar 16 MiB 8% non-ASCII", "Mchar/s", size / 1e6,
         [&] { MultiByteToWideChar(kCodePage, 0, lithuanian.data(), size, wide_target.data(), size); }},
        {"WideCharToMultiByte 16 MiB 8% non-ASCII", "Mchar/s", size / 1e6,
         [&] { WideCharToMultiByte(kCodePage, 0, wide.data(), size, &bytes_target[0], size, nullptr, nullptr); }},
        {"MultiByteToWideChar 8-64 chars", "Mcall/s", calls,
         [&] {
             // With an explicit length no terminator is converted, so the capacity is exactly the
             // piece's length.
             for (size_t i = 0; i < short_lt.offset.size(); ++i)
                 MultiByteToWideChar(kCodePage, 0, short_lt.arena.data() + short_lt.offset[i],
                                     static_cast<int>(short_lt.length[i]), wide_target.data() + short_lt.offset[i],
                                     static_cast<int>(short_lt.length[i]));
         }},
        {"WideCharToMultiByte 8-64 chars", "Mcall/s", calls,
         [&] {
             for (size_t i = 0; i < short_lt.offset.size(); ++i)
                 WideCharToMultiByte(kCodePage, 0, short_wide.data() + short_lt.offset[i],
                                     static_cast<int>(short_lt.length[i]), &bytes_target[short_lt.offset[i]],
                                     static_cast<int>(short_lt.length[i]), nullptr, nullptr);
         }},
        {"MultiByteToWideChar 8-64 chars, -1", "Mcall/s", calls,
         [&] {
             // With -1 the function finds the length itself and converts the terminator too, hence
             // the capacity of one more: a piece of 8 characters writes 9 WCHARs. One less and the
             // call would fail for want of room.
             for (size_t i = 0; i < short_lt.offset.size(); ++i)
                 MultiByteToWideChar(kCodePage, 0, short_lt.arena.data() + short_lt.offset[i], -1,
                                     wide_target.data() + short_lt.offset[i], static_cast<int>(short_lt.length[i]) + 1);
         }},
        {"WideCharToMultiByte 8-64 chars, -1", "Mcall/s", calls,
         [&] {
             // Also needs the extra byte for the terminator, and relies on the zeros in short_wide
             // to end each piece.
             for (size_t i = 0; i < short_lt.offset.size(); ++i)
                 WideCharToMultiByte(kCodePage, 0, short_wide.data() + short_lt.offset[i], -1,
                                     &bytes_target[short_lt.offset[i]], static_cast<int>(short_lt.length[i]) + 1,
                                     nullptr, nullptr);
         }},
    };

#ifdef _WIN32
    const char* build = sizeof(void*) == 4 ? "the DLL's sources, 32-bit, under Wine" : "the DLL's sources, x64, under Wine";
#else
    const char* build = "native library (x86-64)";
#endif
    std::printf("%s, each instruction set this CPU has; best of 7 measurements\n\n", build);
    std::printf("| %-40s | %-7s |", "workload", "unit");
    for (InstructionSet set : langfunc::kInstructionSets) std::printf(" %9s |", langfunc::instruction_set_name(set));
    // 42 dashes are the 40 columns of the name and a space on each side; the widths here must
    // follow those in the row format.
    std::printf("\n|%s|---------|", std::string(42, '-').c_str());
    for (size_t k = 0; k < std::size(langfunc::kInstructionSets); ++k) std::printf("----------:|");
    std::printf("\n");
    for (const Workload& w : workloads) {
        std::printf("| %-40s | %-7s |", w.name.c_str(), w.unit);
        for (InstructionSet set : langfunc::kInstructionSets) {
            // The sets compare in rising order, so a greater one is beyond this CPU and running
            // its code could fault. The dash keeps the later columns in place.
            if (set > langfunc::supported_instruction_set()) {
                std::printf(" %9s |", "-");
                continue;
            }
            // The choice holds for the calls that follow, so it must come before the timing; each
            // cell sets it anew.
            langfunc::testing::use_instruction_set(set);
            // Units are already in millions, so dividing by seconds per pass gives the rate in the
            // row's unit.
            std::printf(" %9.1f |", w.units_per_pass / seconds_per_pass(w.pass));
            // A cell takes at least 7 rounds of 20 ms, or 0.14 s, so it is shown as soon as it is
            // known.
            std::fflush(stdout);
        }
        std::printf("\n");
    }
    report_sort_keys();
    report_collate_sorts();
#ifndef _WIN32
    report_conversions();  // against iconv(3), which Windows lacks
    report_unicode();
#endif
    return 0;
}
