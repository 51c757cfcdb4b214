// tervik check [PATH]: a self-check of a tervik.dll (by default the one
// beside this program), for a user deploying it on a new machine.  Each step
// is a line: the file is there and readable, its PE headers are whole and of
// this tool's machine, its export table is the module's; then it is loaded by
// its full path, every export is called once for an answer known in advance,
// and the version resource is compared with this program's version.  An
// arm64 DLL loads only into an ARM64 process, and tervik.exe is built for x86
// and x64 alone: its exports are checked in its file instead, and its
// answers are left to the ARM64 tests.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "check_exports.h"
#include "command.h"
#include "host_path.h"
#include "module.h"
#include "module_files.h"
#include "pe_image.h"
#include "text.h"

namespace tool {

namespace {

constexpr std::size_t kLargestDll = 64u << 20;

class Report {
public:
    bool line(bool holds, const std::string& text)
    {
        std::printf("  %-5s %s\n", holds ? "ok" : "FAIL", text.c_str());
        ++checks_;
        if (!holds) ++failures_;
        return holds;
    }
    // A line that is neither a check nor a failure.
    void note(const std::string& text) { std::printf("  --    %s\n", text.c_str()); }
    int checks() const { return checks_; }
    int failures() const { return failures_; }

private:
    int checks_ = 0;
    int failures_ = 0;
};

std::string other_tool(std::uint16_t machine)
{
    const std::string name = pe::machine_name(machine);
    return "the " + name + " tervik.exe (in ..\\" + name + "\\)";
}

// What check_file found it can do next.
enum class Next { Stop,
                  Load,
                  ReadExports };

// The file's own lines, and the export table of the file in `table`.
Next check_file(const std::string& path, Report& report, pe::ExportTable& table)
{
    const auto stop = [](bool) { return Next::Stop; };
    const DWORD attributes = GetFileAttributesW(system_path(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // Wine has no attributes for a FIFO or a device, though the
        // directory lists it.
        const std::string reason = last_reason();
        WIN32_FIND_DATAW entry;
        HANDLE found = FindFirstFileW(system_path(path).c_str(), &entry);
        if (found == INVALID_HANDLE_VALUE) return stop(report.line(false, "file: missing (" + reason + ")"));
        FindClose(found);
        return stop(report.line(false, "file: not a regular file"));
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return stop(report.line(false, "file: is a directory"));
    std::vector<unsigned char> bytes;
    std::string error;
    if (!read_file(path, kLargestDll, bytes, error))
        return stop(report.line(false, "file: unreadable (" + error + ")"));
    report.line(true, "file: readable");

    const pe::Image image(bytes.data(), bytes.size(), pe::Layout::File);
    if (!image.valid()) return stop(report.line(false, "PE headers: " + image.error()));
    if (bytes.size() < image.file_end())
        return stop(report.line(false, "file: truncated (" + std::to_string(bytes.size()) + " of the " +
                                           std::to_string(image.file_end()) + " bytes its headers describe)"));
    const std::string kind = pe::machine_name(image.machine()) + (image.pe32_plus() ? " (PE32+)" : " (PE32)");
    if (!(image.characteristics() & pe::kFileDll))
        return stop(report.line(false, "PE headers: " + kind + ", not a DLL"));
    const bool arm64 = image.machine() == pe::kMachineArm64 && image.pe32_plus();
    if (image.machine() != own_machine() && !arm64)
        return stop(report.line(false, "PE headers: an " + kind + " DLL; this tervik.exe is " +
                                           pe::machine_name(own_machine()) + ", check it with " +
                                           other_tool(image.machine())));
    report.line(true, "PE headers: " + kind + " DLL");

    if (!image.exports(table, error)) return stop(report.line(false, "export table: " + error));
    char text[200];
    std::snprintf(text, sizeof text, "export table \"%s\": %lu functions, %lu names, ordinal base %lu",
                  table.module_name.c_str(), static_cast<unsigned long>(table.function_count),
                  static_cast<unsigned long>(table.name_count), static_cast<unsigned long>(table.base));
    report.line(lstrcmpiA(table.module_name.c_str(), "tervik.dll") == 0 && table.base == 1 &&
                    table.function_count == kExportCount && table.name_count == kExportCount,
                text);
    return arm64 ? Next::ReadExports : Next::Load;
}

// One line per export, from the file's export table: its name there, at its
// ordinal.
void check_exports_in_file(const pe::ExportTable& table, Report& report)
{
    for (const auto& e : export_checks()) {
        const pe::Export* found = nullptr;
        for (const auto& named : table.named)
            if (named.name == e.name) found = &named;
        const char* problem = !found ? "not exported by name" : found->ordinal != e.ordinal ? "not at its ordinal"
                                                                                            : "";
        char text[200];
        std::snprintf(text, sizeof text, "%2u %-22s in the export table%s%s", e.ordinal, e.name, *problem ? "  <- " : "",
                      problem);
        report.line(*problem == 0, text);
    }
}

// One line per export: found by name, found by ordinal at the same address,
// and its known answer.
void check_exports(HMODULE module, Report& report)
{
    for (const auto& e : export_checks()) {
        FARPROC by_name = GetProcAddress(module, e.name);
        FARPROC by_ordinal = GetProcAddress(module, MAKEINTRESOURCEA(e.ordinal));
        char text[200];
        std::string problem;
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
    const std::string version = file_version(path);
    const std::string original = version_string(path, "OriginalFilename");
    const bool holds = version == TERVIK_VERSION && original == "tervik.dll";
    report.line(holds, "version resource: " + (version.empty() ? std::string("none") : version) +
                           ", original file name \"" + original + "\" (tervik.exe is " TERVIK_VERSION ")");
}

void check_module(const std::string& path, Report& report)
{
    // Without the search path: only this file, never another tervik.dll.
    HMODULE module = LoadLibraryExW(utf16(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module) {
        report.line(false, "load: " + last_reason());
        return;
    }
    wchar_t full[MAX_PATH * 4] = L"";
    GetFullPathNameW(utf16(path).c_str(), MAX_PATH * 4, full, nullptr);
    report.line(lstrcmpiW(utf16(module_path(module)).c_str(), full) == 0, "loaded by its full path");
    check_exports(module, report);
    check_version(path, report);
    FreeLibrary(module);
}

}  // namespace

int check_command(const Arguments& args)
{
    const std::string path =
        args.positional().empty() ? dll_for(own_machine()) : args.positional().front();
    std::printf("Checking %s\n", quoted(path).c_str());
    Report report;
    pe::ExportTable table;
    const Next next = check_file(path, report, table);
    if (next == Next::Load) check_module(path, report);
    if (next == Next::ReadExports) {
        check_exports_in_file(table, report);
        check_version(path, report);
        report.note("answers: not called, as only an ARM64 process loads an arm64 DLL");
    }
    if (report.failures() > 0) {
        char text[96];
        std::snprintf(text, sizeof text, "check: %d of %d checks failed", report.failures(), report.checks());
        return fail(kFailure, text);
    }
    std::printf("All %d checks hold.\n", report.checks());
    return kOk;
}

}  // namespace tool
