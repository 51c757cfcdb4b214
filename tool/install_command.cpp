// tervik install DIR [--arch x86|x64|arm64] [--force]: copies the tervik.dll that
// matches the host programs in DIR into DIR, where the loader looks first.
// The machine comes from the PE headers of DIR's .exe files, unless --arch
// names it.  It never replaces a different tervik.dll unless told to, and
// copies through a temporary file so that DIR never holds a half-written DLL.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "host_path.h"
#include "module.h"
#include "module_files.h"
#include "pe_image.h"
#include "stream.h"
#include "text.h"

namespace tool {

namespace {

constexpr std::size_t kHeaderBytes = 64u << 10;    // enough for the headers of any program
constexpr std::size_t kProgramBytes = 256u << 20;  // all of a program, for its imports and strings

int usage(const std::string& message) { return fail(kUsage, "install: " + message + " (see tervik help install)"); }
int failure(const std::string& message) { return fail(kFailure, "install: " + message); }

std::string join(const std::string& dir, const std::string& name)
{
    // A directory named with slashes (as under Wine from a Unix shell) keeps them.
    const char separator = dir.find('\\') == std::string::npos && dir.find('/') != std::string::npos ? '/' : '\\';
    const char last = dir.back();
    return dir + (last == '\\' || last == '/' ? "" : std::string(1, separator)) + name;
}

struct Program {
    std::string name;
    std::uint16_t machine;
};

// The programs in `dir` whose headers can be read, with their machines.
std::vector<Program> programs_in(const std::string& dir)
{
    std::vector<Program> found;
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW(system_path(join(dir, "*.exe")).c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return found;
    do {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::string name = utf8(entry.cFileName);
        std::vector<unsigned char> bytes;
        std::string ignored;
        if (!read_file(join(dir, name), kHeaderBytes, bytes, ignored)) continue;
        const pe::Image image(bytes.data(), bytes.size(), pe::Layout::File);
        if (image.valid() && !(image.characteristics() & pe::kFileDll)) found.push_back({name, image.machine()});
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return found;
}

// The machine of DIR's programs; false with `error` set when there is no
// program, or programs of more than one machine.
bool machine_of(const std::string& dir, std::uint16_t& machine, std::string& error)
{
    const std::vector<Program> programs = programs_in(dir);
    if (programs.empty()) {
        error = quoted(dir) + " holds no program (.exe) to match; name the DLL's machine with --arch x86, x64 or arm64";
        return false;
    }
    std::string list;
    bool mixed = false;
    for (const auto& p : programs) {
        list += (list.empty() ? "" : ", ") + p.name + " " + pe::machine_name(p.machine);
        mixed = mixed || p.machine != programs.front().machine;
    }
    if (mixed) {
        error = quoted(dir) + " holds programs of more than one machine (" + list + "); choose with --arch x86, x64 or arm64";
        return false;
    }
    machine = programs.front().machine;
    if (machine != pe::kMachineI386 && machine != pe::kMachineAmd64 && machine != pe::kMachineArm64) {
        error = quoted(dir) + " holds programs for " + pe::machine_name(machine) + " (" + list +
                "); tervik.dll is built for x86, x64 and arm64 only";
        return false;
    }
    return true;
}

std::string version_text(const std::string& path)
{
    const std::string v = file_version(path);
    return v.empty() ? "no version" : "version " + v;
}

// The source DLL's own headers say which machine it is for.
bool check_source(const std::string& source, std::uint16_t machine, std::string& error)
{
    std::vector<unsigned char> bytes;
    std::string why;
    if (!read_file(source, kHeaderBytes, bytes, why)) {
        error = "cannot read " + quoted(source) + ": " + why;
        return false;
    }
    const pe::Image image(bytes.data(), bytes.size(), pe::Layout::File);
    if (!image.valid() || image.machine() != machine) {
        error = quoted(source) + " is not an " + pe::machine_name(machine) + " DLL (" +
                (image.valid() ? pe::machine_name(image.machine()) : image.error()) + "; see tervik check)";
        return false;
    }
    return true;
}

// Whether a program takes tervik.dll: imports it, or holds its name, in
// ASCII or UTF-16, to load it by name at run time.
bool takes_dll(const std::vector<unsigned char>& bytes)
{
    const pe::Image image(bytes.data(), bytes.size(), pe::Layout::File);
    std::vector<pe::ImportedModule> modules;
    std::string ignored;
    if (image.valid() && image.imports(modules, ignored))
        for (const auto& m : modules)
            if (lstrcmpiA(m.name.c_str(), "tervik.dll") == 0) return true;
    const std::string name = "tervik.dll";
    for (const std::size_t step : {1, 2}) {
        const std::size_t span = (name.size() - 1) * step + 1;
        for (std::size_t at = 0; at + span <= bytes.size(); ++at) {
            std::size_t i = 0;
            while (i < name.size() && (bytes[at + i * step] | 0x20) == (name[i] | 0x20) &&
                   (step == 1 || i + 1 == name.size() || bytes[at + i * step + 1] == 0))
                ++i;
            if (i == name.size()) return true;
        }
    }
    return false;
}

// Says so when no program in `dir` takes tervik.dll: the loader then never
// looks for it, however near it lies.
void tell_unused(const std::string& dir)
{
    std::vector<std::string> names;
    for (const Program& p : programs_in(dir)) {
        std::vector<unsigned char> bytes;
        std::string ignored;
        if (read_file(join(dir, p.name), kProgramBytes, bytes, ignored) && takes_dll(bytes)) return;
        names.push_back(p.name);
    }
    if (names.empty()) return;
    std::string list;
    for (const auto& n : names) list += (list.empty() ? "" : ", ") + n;
    std::fflush(stdout);
    std::fprintf(stderr,
                 "tervik: install: no program in %s imports tervik.dll or names it (%s): a program takes its\n"
                 "  functions only when it is linked with the import library (-ltervik, tervik.lib) before user32\n"
                 "  and kernel32, or loads it by name (LoadLibraryA(\"tervik.dll\"))\n",
                 quoted(dir).c_str(), list.c_str());
}

// The machine of the DLL at `path`, as its headers say, or "".
std::string dll_machine(const std::string& path)
{
    std::vector<unsigned char> bytes;
    std::string ignored;
    if (!read_file(path, kHeaderBytes, bytes, ignored)) return "";
    const pe::Image image(bytes.data(), bytes.size(), pe::Layout::File);
    return image.valid() ? pe::machine_name(image.machine()) : "";
}

bool copy_into_place(const std::string& source, const std::string& target, std::string& error)
{
    const std::string temporary = temporary_beside(target);
    if (!CopyFileW(system_path(source).c_str(), system_path(temporary).c_str(), FALSE)) {
        error = last_reason();
        DeleteFileW(system_path(temporary).c_str());
        return false;
    }
    if (!MoveFileExW(system_path(temporary).c_str(), system_path(target).c_str(), MOVEFILE_REPLACE_EXISTING)) {
        error = last_reason();
        DeleteFileW(system_path(temporary).c_str());
        return false;
    }
    return true;
}

}  // namespace

int install_command(const Arguments& args)
{
    if (args.positional().empty()) return usage("missing DIR");
    const std::string& dir = args.positional().front();
    const std::string& arch = args.value("arch");
    if (args.has("arch") && arch != "x86" && arch != "x64" && arch != "arm64")
        return usage("--arch takes x86, x64 or arm64, not '" + arch + "'");

    const DWORD attributes = GetFileAttributesW(system_path(dir).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return failure("cannot use " + quoted(dir) + ": " + last_reason());
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return failure("cannot use " + quoted(dir) + ": not a directory");

    std::uint16_t machine = arch == "x64" ? pe::kMachineAmd64 : arch == "arm64" ? pe::kMachineArm64
                                                                                : pe::kMachineI386;
    std::string error;
    if (!args.has("arch") && !machine_of(dir, machine, error)) return failure(error);
    const std::string source = dll_for(machine);
    if (GetFileAttributesW(system_path(source).c_str()) == INVALID_FILE_ATTRIBUTES)
        return failure("no " + pe::machine_name(machine) + " tervik.dll at " + quoted(source) + " (" +
                       last_reason() + ")");
    if (!check_source(source, machine, error)) return failure(error);

    const std::string target = join(dir, "tervik.dll");
    if (GetFileAttributesW(system_path(target).c_str()) != INVALID_FILE_ATTRIBUTES) {
        if (same_contents(source, target)) {
            std::printf("%s is already this %s tervik.dll (%s)\n", quoted(target).c_str(),
                        pe::machine_name(machine).c_str(), version_text(source).c_str());
            tell_unused(dir);
            return kOk;
        }
        const std::string other = dll_machine(target);
        if (!args.has("force") && !other.empty() && other != pe::machine_name(machine))
            return failure(quoted(target) + " is the " + other + " tervik.dll (" + version_text(target) + "), not the " +
                           pe::machine_name(machine) + " one; --force replaces it");
        if (!args.has("force"))
            return failure(quoted(target) + " is a different tervik.dll (" + version_text(target) +
                           "); --force replaces it");
    }
    if (!copy_into_place(source, target, error)) return failure("cannot write " + quoted(target) + ": " + error);
    std::printf("installed the %s tervik.dll (%s) as %s\n", pe::machine_name(machine).c_str(),
                version_text(source).c_str(), quoted(target).c_str());
    tell_unused(dir);
    return kOk;
}

}  // namespace tool
