// The conversions, code page 1257 on both sides, over long Lithuanian texts
// with about 8%, 0% and 30% non-ASCII bytes; WideCharToMultiByte converts the
// UTF-16 form of the same texts back (no default character, no flag, as most
// hosts call it).  The code page tables of both sides agree on all 256
// bytes; the one difference by design is the system's best fit, which gives
// a few code units outside the code page a look-alike byte where tervik
// stores the default '?'.
#include "reference.h"
#include "text.h"
#include "types.h"
#include "workload.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace bench {
namespace {

constexpr UINT kCodePage = TERVIK_CODE_PAGE;

// Both directions of the code page as the loops use them: a unit for each of the 256 bytes, and a
// byte for each of the 65536 values a WCHAR can hold, so the reverse lookup needs no range check.
// Units that no byte maps to keep '?'.
struct Tables {
    uint16_t wide[256];
    std::vector<uint8_t> reverse = std::vector<uint8_t>(65536, '?');
};

void read_tables(const Context& context, Tables& tables)
{
    std::vector<WCHAR> wide(256, 0);
    if (context.api.tervik.MultiByteToWideChar)
        context.api.tervik.MultiByteToWideChar(kCodePage, 0, all_bytes(), 256, wide.data(), 256);
    for (int b = 0; b < 256; ++b) tables.wide[b] = wide[b];
    // Runs downwards so that the lowest byte is stored last and wins when several bytes map to one
    // unit. If 0x20 and 0xA0 both gave U+0020, 0xA0 would be stored first and then overwritten by
    // 0x20.
    for (int b = 255; b >= 0; --b) tables.reverse[tables.wide[b]] = static_cast<uint8_t>(b);
}

// Compares two UTF-16 results unit by unit. The `false` given to add means that no difference is
// excused as one by design, unlike in check_narrow_table.
Agreement compare_units(const WCHAR* tervik, const WCHAR* system, size_t size)
{
    Agreement agreement;
    agreement.what = "characters";
    for (size_t i = 0; i < size; ++i) {
        char where[80];
        std::snprintf(where, sizeof where, "at %zu: tervik U+%04X, system U+%04X", i, tervik[i], system[i]);
        agreement.add(tervik[i] == system[i], false, where);
    }
    return agreement;
}

// Converts all 256 byte values in one counted call, the zero byte included. run_codepage_workloads
// does this once, and the result is carried into each long widening row.
Agreement check_widen_table(const Context& context)
{
    std::vector<WCHAR> t(256), s(256);
    context.api.tervik.MultiByteToWideChar(kCodePage, 0, all_bytes(), 256, t.data(), 256);
    context.api.system.MultiByteToWideChar(kCodePage, 0, all_bytes(), 256, s.data(), 256);
    return compare_units(t.data(), s.data(), 256);
}

// Every code unit once; tervik's '?' for a code unit outside its table
// against a system byte other than '?' is the system's best fit.
Agreement check_narrow_table(const Context& context, const Tables& tables)
{
    std::vector<WCHAR> units(65536);
    // units[u] is u itself, and the comparison relies on one byte per unit, so that index u in `t`
    // and `s` belongs to code unit u. The count is explicit because the first unit is zero.
    for (size_t u = 0; u < units.size(); ++u) units[u] = static_cast<WCHAR>(u);
    std::string t(65536, '\0'), s(65536, '\0');
    context.api.tervik.WideCharToMultiByte(kCodePage, 0, units.data(), 65536, &t[0], 65536, nullptr, nullptr);
    context.api.system.WideCharToMultiByte(kCodePage, 0, units.data(), 65536, &s[0], 65536, nullptr, nullptr);
    Agreement agreement;
    agreement.what = "code units";
    agreement.design_note = "the system's best fit";
    for (size_t u = 0; u < units.size(); ++u) {
        // Maps tervik's byte back to see whether the unit returns. U+0041 gives 0x41, which maps
        // back to U+0041, so it is inside. U+4E00 gives '?', which maps back to U+003F, so it is
        // outside. U+003F itself also gives '?' but maps back to itself, so a difference there is
        // not excused.
        bool outside = tables.wide[static_cast<uint8_t>(t[u])] != u;
        char where[80];
        std::snprintf(where, sizeof where, "U+%04zX: tervik 0x%02X, system 0x%02X", u,
                      static_cast<unsigned char>(t[u]), static_cast<unsigned char>(s[u]));
        agreement.add(t[u] == s[u], outside && t[u] == '?', where);
    }
    return agreement;
}

// memcpy with the traffic of a conversion of `units` characters: it reads
// and writes three bytes a character (one byte and one unit), as a copy of
// 1.5 bytes a character does.
struct TrafficCopy {
    // For 1000 units each buffer has 1500 bytes: 1500 read and 1500 written make the 3000 bytes
    // that converting 1000 characters moves.
    std::vector<char> from, to;
    explicit TrafficCopy(size_t units) : from(units * 3 / 2, 'a'), to(units * 3 / 2) {}
    Contender contender()
    {
        return {[this] { std::memcpy(to.data(), from.data(), from.size()); }, {}};
    }
    double mbytes() const { return from.size() / 1e6; }
};

// `wide` is the system's conversion of `bytes` plus one zero unit, so wide.size() is one more than
// bytes.size(). narrow_text relies on that.
struct Text {
    std::string bytes;
    std::vector<WCHAR> wide;
    std::string label;  // "16 MiB, 8% non-ASCII"
    bool ascii = false;
};

// 4,096 short strings as hosts convert labels, names and paths: each its
// own call, zero-terminated (-1) or counted, into a target with room for
// the terminator.
struct ShortTexts {
    Pieces bytes;
    std::vector<WCHAR> wide;  // the same pieces in UTF-16, at the same offsets
};

// The targets are as large as the arena and start at zero, so gaps that no call writes are equal
// on both sides and the whole arena can be compared. With `terminated` the call finds the end of
// the piece itself; otherwise it gets the length and writes no terminator.
void widen_short(const Context& context, const ShortTexts& in, const Tables& tables, bool terminated)
{
    std::string name = std::string("MultiByteToWideChar 8-64 chars") + (terminated ? ", -1" : "");
    if (!context.wanted(name)) return;
    const Pieces& pieces = in.bytes;
    auto pass = [&pieces, terminated](ToWideFn f, WCHAR* arena) {
        for (size_t i = 0; i < pieces.offset.size(); ++i) {
            const int length = static_cast<int>(pieces.length[i]);
            // The room is length + 1 in both modes. A source passed with -1 has its zero converted
            // too, so an 8-character piece yields 9 units; a counted one yields 8.
            f(kCodePage, 0, pieces.arena.data() + pieces.offset[i], terminated ? -1 : length, arena + pieces.offset[i],
              length + 1);
        }
    };
    ToWideFn tervik = context.api.tervik.MultiByteToWideChar;
    ToWideFn system = context.api.system.MultiByteToWideChar;
    std::vector<WCHAR> t(pieces.arena.size()), s(t.size()), l(t.size());
    pass(tervik, t.data());
    pass(system, s.data());
    Agreement agreement = compare_units(t.data(), s.data(), t.size());
    agreement.print(name.c_str());

    Job job;
    job.row = make_row(name, "Mcall/s", pieces.offset.size() / 1e6);
    job.row.path = path_up_to(langfunc::InstructionSet::Avx512);
    job.row.want_vs_system = 1.5;
    job.row.want_vs_loop = 0.8;
    job.tervik = {[&] { pass(tervik, t.data()); }, {}};
    job.system = {[&] { pass(system, s.data()); }, {}};
    job.loop = {[&] {
                    for (size_t i = 0; i < pieces.offset.size(); ++i) {
                        const char* from = pieces.arena.data() + pieces.offset[i];
                        if (terminated) widen_string(tables.wide, from, &l[pieces.offset[i]]);
                        else widen(tables.wide, from, &l[pieces.offset[i]], pieces.length[i]);
                    }
                },
                {}};
    measure(context, job, agreement);
}

// The mirror of widen_short, with the UTF-16 arena as the source. One set of offsets serves both
// arenas, because one byte corresponds to one unit.
void narrow_short(const Context& context, const ShortTexts& in, const Tables& tables, bool terminated)
{
    std::string name = std::string("WideCharToMultiByte 8-64 chars") + (terminated ? ", -1" : "");
    if (!context.wanted(name)) return;
    const Pieces& pieces = in.bytes;
    const WCHAR* wide = in.wide.data();
    auto pass = [&pieces, wide, terminated](ToBytesFn f, char* arena) {
        for (size_t i = 0; i < pieces.offset.size(); ++i) {
            const int length = static_cast<int>(pieces.length[i]);
            f(kCodePage, 0, wide + pieces.offset[i], terminated ? -1 : length, arena + pieces.offset[i], length + 1,
              nullptr, nullptr);
        }
    };
    ToBytesFn tervik = context.api.tervik.WideCharToMultiByte;
    ToBytesFn system = context.api.system.WideCharToMultiByte;
    std::string t(pieces.arena.size(), '\0'), s = t, l = t;
    pass(tervik, &t[0]);
    pass(system, &s[0]);
    Agreement agreement = compare_bytes(pieces.arena.data(), t.data(), s.data(), t.size(), nullptr);
    agreement.print(name.c_str());

    Job job;
    job.row = make_row(name, "Mcall/s", pieces.offset.size() / 1e6);
    job.row.path = path_up_to(langfunc::InstructionSet::Avx512);
    job.row.want_vs_system = 1.5;
    job.row.want_vs_loop = 0.8;
    job.tervik = {[&] { pass(tervik, &t[0]); }, {}};
    job.system = {[&] { pass(system, &s[0]); }, {}};
    job.loop = {[&] {
                    for (size_t i = 0; i < pieces.offset.size(); ++i) {
                        const WCHAR* from = wide + pieces.offset[i];
                        if (terminated) narrow_string(tables.reverse.data(), from, &l[pieces.offset[i]]);
                        else narrow(tables.reverse.data(), from, &l[pieces.offset[i]], pieces.length[i]);
                    }
                },
                {}};
    measure(context, job, agreement);
}

void run_short_texts(const Context& context, const Tables& tables)
{
    ShortTexts in;
    in.bytes = cut_pieces(lithuanian_text(1u << 20, 0.08, 11), 4096, 8, 64, 3);
    const int size = static_cast<int>(in.bytes.arena.size());
    in.wide.resize(size);
    // The whole arena is converted in one counted call, terminators and all, so each piece keeps
    // its offset and its zero. Code page 1257 has one byte per character, hence `size` units
    // suffice. The system does the conversion for both sides, so they narrow the same input.
    context.api.system.MultiByteToWideChar(kCodePage, 0, in.bytes.arena.data(), size, in.wide.data(), size);
    for (bool terminated : {true, false}) {
        widen_short(context, in, tables, terminated);
        narrow_short(context, in, tables, terminated);
    }
}

// `terminated`: the source is passed with -1 and its zero converted too, as
// hosts often call.
void widen_text(const Context& context, const Text& text, const Tables& tables, const Agreement& table_check,
                bool terminated)
{
    std::string name = "MultiByteToWideChar " + text.label + (terminated ? ", -1" : "");
    if (!context.wanted(name)) return;
    ToWideFn tervik = context.api.tervik.MultiByteToWideChar;
    ToWideFn system = context.api.system.MultiByteToWideChar;
    const char* source = text.bytes.c_str();
    // `size` is the number of characters converted, `count` is what the export is told. For a text
    // of 1000 bytes they are 1000 and 1000 when counted, 1001 and -1 when terminated; the extra
    // one is the zero that c_str() guarantees.
    int size = static_cast<int>(text.bytes.size()) + (terminated ? 1 : 0);
    const int count = terminated ? -1 : size;
    std::vector<WCHAR> t(size), s(size), l(size);
    tervik(kCodePage, 0, source, count, t.data(), size);
    Agreement agreement = table_check;
    // text.wide already holds the system's result with a zero unit at its end, so the system needs
    // no call here, and `size` may reach one past the text.
    agreement.merge(compare_units(t.data(), text.wide.data(), size));
    agreement.print(name.c_str());

    TrafficCopy copy(size);
    Job job;
    job.row = make_row(name, "Mchar/s", size / 1e6);
    job.row.path = path_up_to(langfunc::InstructionSet::Avx512);
    job.row.want_vs_loop = 1.0;
    job.row.copy_mbytes = copy.mbytes();
    job.row.want_vs_copy = text.ascii ? copy_goal(job.row.path, 0.67, 0.6) : copy_goal(job.row.path, 0.6, 0.5);
    job.tervik = {[&] { tervik(kCodePage, 0, source, count, t.data(), size); }, {}};
    job.system = {[&] { system(kCodePage, 0, source, count, s.data(), size); }, {}};
    job.loop = {[&] { widen(tables.wide, source, l.data(), size); }, {}};
    job.copy = copy.contender();
    measure(context, job, agreement);
}

void narrow_text(const Context& context, const Text& text, const Tables& tables, const Agreement& table_check,
                 bool terminated)
{
    std::string name = "WideCharToMultiByte " + text.label + (terminated ? ", -1" : "");
    if (!context.wanted(name)) return;
    ToBytesFn tervik = context.api.tervik.WideCharToMultiByte;
    ToBytesFn system = context.api.system.WideCharToMultiByte;
    const WCHAR* source = text.wide.data();  // followed by a zero unit
    // wide.size() includes the extra zero unit, hence the - 1; `terminated` adds it back, as the
    // zero is then converted. With 1001 units this gives 1000 or 1001.
    int size = static_cast<int>(text.wide.size()) - 1 + (terminated ? 1 : 0);
    const int count = terminated ? -1 : size;
    std::string t(size, '\0'), s(size, '\0'), l(size, '\0');
    tervik(kCodePage, 0, source, count, &t[0], size, nullptr, nullptr);
    system(kCodePage, 0, source, count, &s[0], size, nullptr, nullptr);
    Agreement agreement = table_check;
    // With `terminated`, `size` is one more than text.bytes.size(), and the last byte read is the
    // terminator that std::string keeps after its characters.
    agreement.merge(compare_bytes(text.bytes.data(), t.data(), s.data(), size, nullptr));
    agreement.print(name.c_str());

    TrafficCopy copy(size);
    Job job;
    job.row = make_row(name, "Mchar/s", size / 1e6);
    job.row.path = path_up_to(langfunc::InstructionSet::Avx512);
    job.row.copy_mbytes = copy.mbytes();
    job.row.want_vs_copy = text.ascii ? copy_goal(job.row.path, 0.67, 0.6) : copy_goal(job.row.path, 0.6, 0.5);
    job.tervik = {[&] { tervik(kCodePage, 0, source, count, &t[0], size, nullptr, nullptr); }, {}};
    job.system = {[&] { system(kCodePage, 0, source, count, &s[0], size, nullptr, nullptr); }, {}};
    // The loop takes the size in both modes, so with -1 it converts the zero as one more character
    // and is spared the search for the end.
    job.loop = {[&] { narrow(tables.reverse.data(), source, &l[0], size); }, {}};
    job.copy = copy.contender();
    measure(context, job, agreement);
}

}  // namespace

// The tables have to be read before check_narrow_table, which maps bytes back through them. Both
// table checks run once, ahead of the texts, and each is passed over when its export is null,
// since it calls that export directly.
void run_codepage_workloads(const Context& context)
{
    Tables tables;
    read_tables(context, tables);
    Agreement widen_check, narrow_check;
    if (context.api.tervik.MultiByteToWideChar) widen_check = check_widen_table(context);
    if (context.api.tervik.WideCharToMultiByte) narrow_check = check_narrow_table(context, tables);

    run_short_texts(context, tables);
    const double shares[] = {0.08, 0.0, 0.30};
    for (size_t i = 0; i < 3; ++i) {
        Text text;
        text.bytes = lithuanian_text(context.long_size(), shares[i], 7 + i);
        int size = static_cast<int>(text.bytes.size());
        text.wide.resize(size + 1);  // with a zero unit after the text
        // The call is told `size`, not size + 1, so the last unit keeps the zero that resize gave
        // it.
        context.api.system.MultiByteToWideChar(kCodePage, 0, text.bytes.data(), size, text.wide.data(), size);
        char label[64];
        // The label shows the share measured in the generated text, not the one asked for, rounded
        // to a whole percent: 0.0796 prints as 8%.
        std::snprintf(label, sizeof label, "%s %.0f%% non-ASCII", mib(size).c_str(), 100 * non_ascii_share(text.bytes));
        text.label = label;
        text.ascii = shares[i] == 0.0;
        widen_text(context, text, tables, widen_check, false);
        narrow_text(context, text, tables, narrow_check, false);
        if (i == 0) {
            widen_text(context, text, tables, widen_check, true);
            narrow_text(context, text, tables, narrow_check, true);
        }
    }
}

}  // namespace bench
