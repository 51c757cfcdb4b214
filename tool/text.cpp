/*
 * Converts text between UTF-16 and UTF-8 and turns system error codes into short phrases for
 * messages. An error code is looked up in a fixed table first; a code not listed there goes to the
 * system's own message text, which is converted with utf8() and trimmed to match the table's
 * style. If that gives nothing, the bare number is reported.
 */
#include "text.h"

#include <windows.h>

namespace tool {

std::string utf8(const std::wstring& text)
{
    // The system call rejects a length of 0, so empty text never reaches it.
    if (text.empty()) return "";
    // The first call only measures. With an explicit length no terminator is counted, so n is
    // exactly the size of the result.
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                      nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring utf16(const std::string& text)
{
    if (text.empty()) return L"";
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

std::string quoted(const std::string& name) { return "'" + name + "'"; }

namespace {

// The errors a user meets most, in the words of the tool's messages.
struct Phrase {
    DWORD error;
    const char* text;
};

constexpr Phrase kPhrases[] = {
    {ERROR_FILE_NOT_FOUND, "no such file"},
    {ERROR_PATH_NOT_FOUND, "no such directory"},
    {ERROR_ACCESS_DENIED, "access denied"},
    {ERROR_SHARING_VIOLATION, "in use by another program"},
    {ERROR_LOCK_VIOLATION, "locked by another program"},
    {ERROR_HANDLE_DISK_FULL, "disk full"},
    {ERROR_DISK_FULL, "disk full"},
    {ERROR_INVALID_NAME, "not a valid file name"},
    {ERROR_DIRECTORY, "is a directory"},
    {ERROR_FILE_EXISTS, "already exists"},
    {ERROR_ALREADY_EXISTS, "already exists"},
    {ERROR_WRITE_PROTECT, "the medium is write-protected"},
    {ERROR_NOT_ENOUGH_MEMORY, "not enough memory"},
    {ERROR_OUTOFMEMORY, "not enough memory"},
    {ERROR_BAD_EXE_FORMAT, "not a valid DLL for this system"},
    {ERROR_DLL_INIT_FAILED, "its entry point failed"},
    {ERROR_MOD_NOT_FOUND, "not found"},
    {ERROR_BROKEN_PIPE, "the pipe was closed"},  // a write after the reader has gone, under each name
    {ERROR_NO_DATA, "the pipe was closed"},
    {ERROR_PIPE_NOT_CONNECTED, "the pipe was closed"},
};

}  // namespace

std::string reason(unsigned long error)
{
    for (const auto& p : kPhrases)
        if (p.error == error) return p.text;
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system stores a new buffer's address in `text`, hence the cast;
    // IGNORE_INSERTS leaves marks such as %1 alone, as no arguments are given for them.
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string out = n > 0 ? utf8(std::wstring(text, n)) : "";
    // Freed only after utf8() has copied it; still null if the call failed, which LocalFree
    // accepts.
    LocalFree(text);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == '.' || out.back() == ' '))
        out.pop_back();
    if (out.empty()) return "system error " + std::to_string(error);
    // "The handle is invalid" gets a small t, but a word starting with two capitals, such as
    // "DLL", stays.
    if (out[0] >= 'A' && out[0] <= 'Z' && !(out.size() > 1 && out[1] >= 'A' && out[1] <= 'Z')) out[0] += 'a' - 'A';
    return out;
}

// Call it straight after the failure, before another system call replaces the code.
std::string last_reason() { return reason(GetLastError()); }

}  // namespace tool
