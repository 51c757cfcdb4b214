// The ordinal table of docs/exports.md against the list of exports that the
// DLL's export table is made from: a page that names an export, an ordinal
// or a count of argument bytes other than the rows fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tervik_exports.h"

namespace {

// An export by its ordinal: its name and its x86 argument bytes.
using Exports = std::map<int, std::pair<std::string, int>>;

// Every stdcall parameter of the exports is one 32-bit stack slot.
constexpr int kSlotBytes = 4;

Exports from_rows()
{
    Exports rows;
#define EXPORTS_PAGE_ROW(name, ordinal, parameters) rows[ordinal] = {#name, (parameters)*kSlotBytes};
    TERVIK_EXPORTS(EXPORTS_PAGE_ROW)
#undef EXPORTS_PAGE_ROW
    return rows;
}

// The cells of a table line, `| 12 | `CompareStringA` | 24 |`, trimmed.
std::vector<std::string> cells(const std::string& line)
{
    std::vector<std::string> out;
    std::istringstream fields(line);
    for (std::string cell; std::getline(fields, cell, '|');) {
        const auto first = cell.find_first_not_of(' '), last = cell.find_last_not_of(' ');
        out.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
    }
    return out;
}

bool is_number(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

bool is_code(const std::string& s) { return s.size() > 2 && s.front() == '`' && s.back() == '`'; }

// The entries of the table under "## Ordinals", up to the next heading: an
// ordinal, an export's name in backquotes and its argument bytes, one or two
// such entries a line.  An ordinal that the page gives twice fails the test.
Exports from_page(const char* path)
{
    std::ifstream page(path);
    EXPECT_TRUE(page) << "cannot read " << path;
    Exports entries;
    bool in_section = false;
    for (std::string line; std::getline(page, line);) {
        if (line.rfind("## ", 0) == 0) in_section = line == "## Ordinals";
        if (!in_section) continue;
        const std::vector<std::string> c = cells(line);
        for (std::size_t i = 0; i + 2 < c.size(); ++i) {
            if (!is_number(c[i]) || !is_code(c[i + 1]) || !is_number(c[i + 2])) continue;
            const int ordinal = std::stoi(c[i]);
            const bool fresh = entries.emplace(ordinal, std::pair{c[i + 1].substr(1, c[i + 1].size() - 2), std::stoi(c[i + 2])}).second;
            EXPECT_TRUE(fresh) << "ordinal " << ordinal << " is on the page twice";
        }
    }
    return entries;
}

TEST(ExportsPage, OrdinalTableIsTheListOfExports) { EXPECT_EQ(from_page(TERVIK_EXPORTS_PAGE), from_rows()); }

}  // namespace
