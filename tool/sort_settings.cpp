#include "sort_settings.h"

#include "threads.h"

namespace tool {

namespace {

constexpr std::size_t kDefaultMemory = 256u << 20;
constexpr unsigned long long kLeastMemory = 1u << 10;
constexpr unsigned long long kMostMemory = sizeof(void*) == 4 ? 1ull << 30 : 1ull << 40;
constexpr unsigned kMostThreads = 256;

// A decimal number, saturating at 2^50; false when there is no digit.
bool parse_number(const std::string& text, unsigned long long& value, std::string& unit)
{
    std::size_t i = 0;
    value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value > (1ull << 50) ? value : value * 10 + static_cast<unsigned>(text[i] - '0');
    unit = text.substr(i);
    return i > 0;
}

// The units of -S, as sort takes them: none is KiB.
struct SizeUnit {
    const char* suffix;
    int shift;
};
constexpr SizeUnit kSizeUnits[] = {
    {"", 10},
    {"b", 0},
    {"k", 10},
    {"K", 10},
    {"m", 20},
    {"M", 20},
    {"g", 30},
    {"G", 30},
    {"t", 40},
    {"T", 40},
};

unsigned long long physical_memory()
{
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    return GlobalMemoryStatusEx(&status) ? status.ullTotalPhys : kDefaultMemory;
}

// SIZE: a number of KiB, or with a unit b, K, M, G, T, or % of the
// physical memory; held to what the tool can use, as sort does.
bool parse_size(const std::string& text, std::size_t& size)
{
    unsigned long long value = 0, bytes = 0;
    std::string unit;
    if (!parse_number(text, value, unit)) return false;
    if (unit == "%") {
        bytes = physical_memory() / 100 * (value < 1000 ? value : 1000);
    } else {
        const SizeUnit* found = nullptr;
        for (const auto& u : kSizeUnits)
            if (unit == u.suffix) found = &u;
        if (!found) return false;
        bytes = value > (kMostMemory >> found->shift) ? kMostMemory : value << found->shift;
    }
    size = static_cast<std::size_t>(bytes < kLeastMemory ? kLeastMemory : bytes > kMostMemory ? kMostMemory
                                                                                              : bytes);
    return true;
}

bool parse_threads(const std::string& text, unsigned& threads)
{
    unsigned long long value = 0;
    std::string unit;
    if (!parse_number(text, value, unit) || !unit.empty() || value == 0 || value > kMostThreads) return false;
    threads = static_cast<unsigned>(value);
    return true;
}

// -t SEP: one byte of the text, given as one ASCII character, as \0, or as
// one character that Windows-1251 has a byte for.
bool parse_separator(const std::string& text, int& separator)
{
    if (text == "\\0") return separator = 0, true;
    if (text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x80) return separator = text[0], true;
    wchar_t wide[2];
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), wide, 2) != 1)
        return false;
    char byte = 0;
    BOOL lossy = FALSE;
    if (WideCharToMultiByte(1251, WC_NO_BEST_FIT_CHARS, wide, 1, &byte, 1, nullptr, &lossy) != 1 || lossy) return false;
    separator = static_cast<unsigned char>(byte);
    return true;
}

bool read_check(const Arguments& args, Check& check, std::string& error)
{
    if (args.has("quiet-check")) check = Check::quiet;
    if (!args.has("check")) return true;
    const std::string& when = args.value("check");
    if (when.empty() || when == "diagnose-first") check = check == Check::quiet ? Check::quiet : Check::diagnose;
    else if (when == "quiet" || when == "silent") check = Check::quiet;
    else return error = "--check takes diagnose-first, quiet or silent, not '" + when + "'", false;
    return true;
}

}  // namespace

LineOrder SortSettings::order() const
{
    // Equal keys, lines compared whole: as sort does, case counting.  -s
    // keeps such lines in their input order, and -u keeps one of them.
    if (keys.empty()) return LineOrder(flags, reverse);
    return LineOrder(keys, separator, flags & ~NORM_IGNORECASE, reverse, stable || unique);
}

bool read_sort_settings(const Arguments& args, SortSettings& s, std::string& error)
{
    const bool blanks = args.has("ignore-leading-blanks"), fold = args.has("ignore-case");
    s.reverse = args.has("reverse");
    s.unique = args.has("unique");
    s.stable = args.has("stable");
    s.merge = args.has("merge");
    s.line_end = args.has("zero-terminated") ? '\0' : '\n';
    s.flags = (fold ? NORM_IGNORECASE : 0) | (args.has("string-sort") ? SORT_STRINGSORT : 0);
    s.memory = kDefaultMemory;
    s.threads = processor_count();
    for (const std::string& text : args.values("key")) {
        KeyField key;
        if (!parse_key(text, key, error)) return false;
        inherit(key, blanks, fold, s.reverse);
        key.newline_blank = s.line_end == '\0';
        s.keys.push_back(key);
    }
    // -b alone makes the whole line its key, with its leading blanks
    // skipped, as in sort.
    if (s.keys.empty() && blanks) {
        KeyField whole;
        inherit(whole, true, fold, s.reverse);
        whole.newline_blank = s.line_end == '\0';
        s.keys.push_back(whole);
    }
    if (args.has("field-separator") && !parse_separator(args.value("field-separator"), s.separator))
        return error = "-t takes one character of the text, not '" + args.value("field-separator") + "'", false;
    if (args.has("buffer-size") && !parse_size(args.value("buffer-size"), s.memory))
        return error = "-S takes a size: a number of KiB, or with b, K, M, G, T or %, not '" +
                       args.value("buffer-size") + "'",
               false;
    if (args.has("parallel") && !parse_threads(args.value("parallel"), s.threads))
        return error = "--parallel takes a number of threads from 1 to " + std::to_string(kMostThreads) + ", not '" +
                       args.value("parallel") + "'",
               false;
    return read_check(args, s.check, error);
}

}  // namespace tool
