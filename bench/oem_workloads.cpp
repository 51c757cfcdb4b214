// OEM translation: the buffer and string forms in both directions, over a
// long buffer and over short strings.  The OEM input is the Windows-1251
// text translated to CP866 by the system.  Two differences are by design:
// tervik's AnsiToOem substitutes a low line where the system puts '?', and
// its OemToAnsi turns the OEM controls 0x0F, 0x14, 0x15 into ¤ ¶ §.
#include "reference.h"
#include "text.h"
#include "workload.h"

#include <cstring>

namespace bench {
namespace {

// Judges by the two answers and ignores the input byte: only the pair '_' from tervik and '?' from
// the system counts as designed.
bool low_line_for_question_mark(unsigned char, unsigned char tervik, unsigned char system)
{
    return tervik == '_' && system == '?';
}

// Judges by the input byte alone, whatever the two sides answered for it.
bool oem_control_symbol(unsigned char input, unsigned char, unsigned char)
{
    return input == 0x0F || input == 0x14 || input == 0x15;
}

struct Direction {
    const char* buff_name;
    const char* string_name;
    // Pointers to members of Functions, not functions themselves: the same Direction picks the
    // matching export from api.tervik or from api.system.
    OemBuffFn Functions::*buff;
    OemStringFn Functions::*string;
    Designed designed;
    const char* design_note;
};

// The order is tied to the sources array in run_oem_workloads: entry 0 reads the Windows-1251
// text, entry 1 the CP866 text. Swapping the entries would feed each direction the other's input.
const Direction kDirections[] = {
    {"CharToOemBuffA", "CharToOemA", &Functions::CharToOemBuffA, &Functions::CharToOemA,
     low_line_for_question_mark, "'_' where the system has '?'"},
    {"OemToCharBuffA", "OemToCharA", &Functions::OemToCharBuffA, &Functions::OemToCharA,
     oem_control_symbol, "OEM 0F 14 15 give A4 B6 A7"},
};

struct Source {
    std::string text;  // long, zero-terminated one past its size
    Pieces pieces;     // short, zero-terminated
};

// Reads tervik's mapping by translating all 256 byte values in one call, for the plain loop to
// use. The string form stops at a zero byte, so it starts at byte 1 and leaves entry 0 at zero;
// the terminator that std::string keeps after byte 255 ends it. With neither form present the
// table stays all zero.
void read_table(const Functions& tervik, const Direction& d, ByteMap& table)
{
    std::string bytes(all_bytes(), 256), out(256, '\0');
    if (tervik.*d.buff) (tervik.*d.buff)(bytes.data(), &out[0], 256);
    else if (tervik.*d.string) (tervik.*d.string)(bytes.data() + 1, &out[1]);
    std::memcpy(table, out.data(), 256);
}

// Compares the two sides on each of the 256 byte values, so that a byte the long text happens not
// to hold is still checked.
Agreement check_table(const Context& context, const Direction& d)
{
    std::string t(256, '\0'), s(256, '\0');
    (context.api.tervik.*d.buff)(all_bytes(), &t[0], 256);
    (context.api.system.*d.buff)(all_bytes(), &s[0], 256);
    return compare_bytes(all_bytes(), t.data(), s.data(), 256, d.designed);
}

// Runs one pass for each side into its own target and compares the targets.
template <typename Pass>
Agreement check_pass(const std::string& input, Designed designed, Pass pass)
{
    // Both targets start as zeros, so bytes a pass leaves alone, such as the terminators between
    // pieces in the buffer form, are equal on both sides. The string form on the long text writes
    // its terminator at size(), where std::string keeps its own zero.
    std::string t(input.size(), '\0'), s(input.size(), '\0');
    pass(true, &t[0]);
    pass(false, &s[0]);
    return compare_bytes(input.data(), t.data(), s.data(), input.size(), designed);
}

void long_text(const Context& context, const Direction& d, const Source& in, const ByteMap& table,
               bool buffer_form)
{
    const char* export_name = buffer_form ? d.buff_name : d.string_name;
    std::string name = std::string(export_name) + " " + mib(in.text.size()) + (buffer_form ? "" : " string");
    if (!context.wanted(name)) return;
    const Api& api = context.api;
    const char* source = in.text.c_str();
    DWORD size = static_cast<DWORD>(in.text.size());
    // One call for either side and either form: the function table is a parameter, so the check
    // and the timed jobs run the same code.
    auto pass = [=](const Functions& f, char* target) {
        if (buffer_form) (f.*d.buff)(source, target, size);
        else (f.*d.string)(source, target);
    };
    Agreement agreement = check_pass(in.text, d.designed, [&](bool tervik, char* target) {
        pass(tervik ? api.tervik : api.system, target);
    });
    // The table is checked through the buffer export, so its result joins the buffer row only.
    if (buffer_form) agreement.merge(check_table(context, d));
    agreement.design_note = d.design_note;
    agreement.print(name.c_str());

    // One byte more than the text, as the string form also writes a terminator. Each job has its
    // own target, and filling it here keeps the first touch of its memory out of the timing.
    std::string t(size + 1, '\0'), s(size + 1, '\0'), l(size + 1, '\0'), c(size + 1, '\0');
    Job job;
    // Units are millions per pass: a text of 16777216 bytes counts as 16.777216, which divided by
    // seconds gives Mchar/s.
    job.row = make_row(name, "Mchar/s", size / 1e6);
    job.row.path = path_up_to(langfunc::InstructionSet::Avx512);
    job.row.copy_mbytes = size / 1e6;
    if (buffer_form) job.row.want_vs_loop = 1.0;
    if (buffer_form) job.row.want_vs_copy = copy_goal(job.row.path, 1.0, 0.8);
    job.tervik = {[&] { pass(api.tervik, &t[0]); }, {}};
    job.system = {[&] { pass(api.system, &s[0]); }, {}};
    job.loop = {[&] {
                    if (buffer_form) map_copy(table, source, &l[0], size);
                    else map_string_copy(table, source, &l[0]);
                },
                {}};
    // A bare memcpy of the same bytes, the cost of moving the text without translating it.
    job.copy = {[&] { std::memcpy(&c[0], source, size); }, {}};
    measure(context, job, agreement);
}

void short_strings(const Context& context, const Direction& d, const Source& in, const ByteMap& table,
                   bool buffer_form)
{
    const char* export_name = buffer_form ? d.buff_name : d.string_name;
    std::string name = std::string(export_name) + " 8-32 bytes";
    if (!context.wanted(name)) return;
    const Api& api = context.api;
    const Pieces& pieces = in.pieces;
    // Source and target arenas share one layout, so a piece's offset serves for both. The buffer
    // form is given the length; the string form has to find the piece's terminator itself.
    auto pass = [&pieces, buffer_form, d](const Functions& f, char* arena) {
        for (size_t i = 0; i < pieces.offset.size(); ++i) {
            const char* from = pieces.arena.data() + pieces.offset[i];
            char* to = arena + pieces.offset[i];
            if (buffer_form) (f.*d.buff)(from, to, pieces.length[i]);
            else (f.*d.string)(from, to);
        }
    };
    Agreement agreement = check_pass(pieces.arena, d.designed, [&](bool tervik, char* arena) {
        pass(tervik ? api.tervik : api.system, arena);
    });
    agreement.design_note = d.design_note;
    agreement.print(name.c_str());

    std::string t(pieces.arena.size(), '\0'), s = t, l = t;
    Job job;
    // One pass makes one call per piece, so 4096 pieces count as 0.004096 million calls.
    job.row = make_row(name, "Mcall/s", pieces.offset.size() / 1e6);
    job.row.path = path_up_to(langfunc::InstructionSet::Avx512);
    // Both forms get this goal here, while on the long text only the buffer form has one. Rows of
    // short strings have no memcpy job.
    job.row.want_vs_loop = 0.9;
    job.tervik = {[&] { pass(api.tervik, &t[0]); }, {}};
    job.system = {[&] { pass(api.system, &s[0]); }, {}};
    job.loop = {[&] {
                    for (size_t i = 0; i < pieces.offset.size(); ++i) {
                        const char* from = pieces.arena.data() + pieces.offset[i];
                        if (buffer_form) map_copy(table, from, &l[pieces.offset[i]], pieces.length[i]);
                        else map_string_copy(table, from, &l[pieces.offset[i]]);
                    }
                },
                {}};
    measure(context, job, agreement);
}

}  // namespace

void run_oem_workloads(const Context& context)
{
    Source sources[2];
    sources[0].text = cyrillic_latin_text(context.long_size(), 3);
    // Copied only to give the target its size; the call below overwrites every byte.
    sources[1].text = sources[0].text;
    // The system makes the CP866 text, so the input for the second direction does not depend on
    // the library being measured.
    context.api.system.CharToOemBuffA(sources[0].text.data(), &sources[1].text[0],
                                      static_cast<DWORD>(sources[0].text.size()));
    for (int i = 0; i < 2; ++i) {
        const Direction& d = kDirections[i];
        const Source& in = sources[i];
        // Assigned through the array because `in` is a const reference to the same element; the
        // pieces must be cut before short_strings reads them through it.
        sources[i].pieces = cut_pieces(in.text, 4096, 8, 32, 4 + i);
        ByteMap table;
        // The table comes from tervik, not the system, so the plain loop gives tervik's answers
        // even where the two differ by design.
        read_table(context.api.tervik, d, table);
        for (bool buffer_form : {true, false}) long_text(context, d, in, table, buffer_form);
        for (bool buffer_form : {true, false}) short_strings(context, d, in, table, buffer_form);
    }
}

}  // namespace bench
