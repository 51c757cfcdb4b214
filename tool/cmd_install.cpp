// tervik install DIR [--force]: copies the tervik.dll beside this program
// into DIR, beside a host program, where the loader looks first.  It never
// replaces a different tervik.dll unless told to, and copies through a
// temporary file so that DIR never holds a half-written DLL.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli.h"
#include "module_files.h"

namespace {

struct Request {
    std::string dir;
    bool force = false;
};

// Empty `error` when the arguments are well formed.
Request parse(const std::vector<std::string>& args, std::string& error)
{
    Request r;
    for (const auto& a : args) {
        if (a == "--force" || a == "-f")
            r.force = true;
        else if (!a.empty() && a[0] == '-')
            error = "install: unknown option '" + a + "'";
        else if (r.dir.empty())
            r.dir = a;
        else
            error = "install: unexpected argument '" + a + "'";
    }
    if (error.empty() && r.dir.empty()) error = "install: missing DIR (see tervik install --help)";
    return r;
}

std::string version_text(const std::string& path)
{
    const std::string v = tool::file_version(path);
    return v.empty() ? "no version" : "version " + v;
}

bool copy_into_place(const std::string& source, const std::string& target)
{
    const std::string temporary = cli::temporary_beside(target);
    if (CopyFileA(source.c_str(), temporary.c_str(), FALSE) &&
        MoveFileExA(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    DeleteFileA(temporary.c_str());
    return false;
}

}  // namespace

int run_install(const std::vector<std::string>& args)
{
    std::string error;
    const Request r = parse(args, error);
    if (!error.empty()) return cli::fail(cli::kUsage, error);

    const std::string source = tool::dll_beside_tool();
    if (GetFileAttributesA(source.c_str()) == INVALID_FILE_ATTRIBUTES)
        return cli::fail(cli::kFailure, "install: no tervik.dll beside tervik.exe (" + source + ")");
    const DWORD attributes = GetFileAttributesA(r.dir.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return cli::fail(cli::kFailure, "install: no such directory '" + r.dir + "'");
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return cli::fail(cli::kFailure, "install: not a directory: '" + r.dir + "'");

    // A directory named with slashes (as under Wine from a Unix shell) keeps them.
    const char separator = r.dir.find('\\') == std::string::npos && r.dir.find('/') != std::string::npos ? '/' : '\\';
    const char last = r.dir.back();
    const std::string target = r.dir + (last == '\\' || last == '/' ? "" : std::string(1, separator)) + "tervik.dll";
    if (GetFileAttributesA(target.c_str()) != INVALID_FILE_ATTRIBUTES) {
        if (tool::same_contents(source, target)) {
            std::printf("%s is already this tervik.dll (%s)\n", target.c_str(), version_text(source).c_str());
            return cli::kOk;
        }
        if (!r.force)
            return cli::fail(cli::kFailure, "install: " + target + " is a different tervik.dll (" +
                                                version_text(target) + "); --force replaces it");
    }
    if (!copy_into_place(source, target)) return cli::fail(cli::kFailure, "install: cannot write " + target);
    std::printf("installed tervik.dll (%s) as %s\n", version_text(source).c_str(), target.c_str());
    return cli::kOk;
}
