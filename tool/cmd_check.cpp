// tervik check: a self-check of the tervik.dll beside this program, for a
// user deploying it on a new machine.  It loads that file by its full path,
// reads its export directory, calls every export once for an answer known in
// advance, and compares the version resource with this program's version.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "check_exports.h"
#include "cli.h"
#include "module_files.h"
#include "pe_image.h"

namespace {

// Prints each result as it arrives and counts it, so a failed check doesn't stop the later ones
// and the final summary needs no stored list.
class Report {
public:
    void line(bool holds, const std::string& text)
    {
        std::printf("  %-5s %s\n", holds ? "ok" : "FAIL", text.c_str());
        ++checks_;
        if (!holds) ++failures_;
    }
    int checks() const { return checks_; }
    int failures() const { return failures_; }

private:
    int checks_ = 0;
    int failures_ = 0;
};

void check_directory(HMODULE module, Report& report)
{
    pe::ExportTable table;
    std::string error;
    // Reads the table from the mapped module rather than from the file on disk. A table that
    // cannot be read still counts as one failed check, and the exports are then tried all the
    // same.
    if (!pe::Image::loaded(module).exports(table, error)) {
        report.line(false, "export table: " + error);
        return;
    }
    char text[160];
    std::snprintf(text, sizeof text, "export table \"%s\": %lu functions, %lu names, ordinal base %lu",
                  table.module_name.c_str(), static_cast<unsigned long>(table.function_count),
                  static_cast<unsigned long>(table.name_count), static_cast<unsigned long>(table.base));
    // The name is compared without regard to case. The test uses the table's own fields, so a long
    // module name cut short in text cannot change the result.
    const bool holds = lstrcmpiA(table.module_name.c_str(), "tervik.dll") == 0 && table.base == 1 &&
                       table.function_count == tool::kExportCount && table.name_count == tool::kExportCount;
    report.line(holds, text);
}

// One line per export: found by name, found by ordinal at the same address,
// and its known answer.
void check_exports(HMODULE module, Report& report)
{
    for (const auto& e : tool::export_checks()) {
        FARPROC by_name = GetProcAddress(module, e.name);
        // MAKEINTRESOURCEA puts the ordinal in the low word of the name pointer, which
        // GetProcAddress takes as a request by number.
        FARPROC by_ordinal = GetProcAddress(module, MAKEINTRESOURCEA(e.ordinal));
        char text[200];
        std::string problem;
        // The order matters: holds() calls through the address, so it may run only once by_name is
        // known to be non-null. Just the first problem found is reported.
        if (!by_name)
            problem = "not exported by name";
        else if (by_ordinal != by_name)
            problem = "not at its ordinal";
        else if (!e.holds(by_name))
            problem = "wrong answer";
        std::snprintf(text, sizeof text, "%2u %-22s %s%s%s", e.ordinal, e.name, e.answer,
                      problem.empty() ? "" : "  <- ", problem.c_str());
        report.line(problem.empty(), text);
    }
}

void check_version(const std::string& path, Report& report)
{
    const std::string version = tool::file_version(path);
    const std::string original = tool::version_string(path, "OriginalFilename");
    // Both strings must match exactly, including case, unlike the module name in the export table.
    const bool holds = version == TERVIK_VERSION && original == "tervik.dll";
    report.line(holds, "version resource: " + (version.empty() ? std::string("none") : version) +
                           ", original file name \"" + original + "\" (tervik.exe is " TERVIK_VERSION ")");
}

}  // namespace

int run_check(const std::vector<std::string>& args)
{
    // Usage and loading errors return before a Report exists, so they give a single error line and
    // no count of checks.
    if (!args.empty()) return cli::fail(cli::kUsage, "check: unexpected argument '" + args.front() + "'");
    const std::string path = tool::dll_beside_tool();
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return cli::fail(cli::kFailure, "check: no tervik.dll beside tervik.exe (" + path + ")");
    HMODULE module = LoadLibraryA(path.c_str());
    if (!module) return cli::fail(cli::kFailure, "check: cannot load " + path);

    std::printf("Checking %s\n", tool::module_path(module).c_str());
    Report report;
    // Compares where the loaded module really came from with the path asked for, ignoring case as
    // Windows file names do. A module of the same name from another place fails here.
    report.line(lstrcmpiA(tool::module_path(module).c_str(), path.c_str()) == 0,
                "loaded from beside tervik.exe");
    check_directory(module, report);
    check_exports(module, report);
    check_version(path, report);
    // Must come after the last use of module, since the export addresses and the mapped headers
    // are invalid once the DLL is unloaded.
    FreeLibrary(module);

    if (report.failures() > 0) {
        char text[96];
        std::snprintf(text, sizeof text, "check: %d of %d checks failed", report.failures(), report.checks());
        return cli::fail(cli::kFailure, text);
    }
    // A full run makes 21 checks: the load path, the export table, eighteen exports and the
    // version resource.
    std::printf("All %d checks hold.\n", report.checks());
    return cli::kOk;
}
