// Case mapping: the buffer forms over a long buffer and over short strings,
// the string forms over a long string and over short strings, each in place
// on mixed Cyrillic/Latin Windows-1251 text.  The case tables of tervik and
// of the system's Windows-1251 agree on every byte, so any difference is a
// fault.
#include "reference.h"
#include "text.h"
#include "workload.h"

#include <cstring>

namespace bench {
namespace {

// One direction of case mapping, as pointers to members of Functions. The same Direction picks the
// matching export from either set: context.api.tervik.*d.buff and context.api.system.*d.buff are
// the two sides of one function.
struct Direction {
    const char* buff_name;
    const char* string_name;
    CaseBuffFn Functions::*buff;
    CaseStringFn Functions::*string;
};

const Direction kDirections[] = {
    {"CharUpperBuffA", "CharUpperA", &Functions::CharUpperBuffA, &Functions::CharUpperA},
    {"CharLowerBuffA", "CharLowerA", &Functions::CharLowerBuffA, &Functions::CharLowerA},
};

struct Inputs {
    std::string text;    // the long buffer
    std::string string;  // the long string, zero-terminated
    Pieces pieces;       // the short strings
};

// A working copy of an input, restored before each timed pass.
struct Scratch {
    // Keeps a reference to the input, not a copy, so the input must outlive the Scratch; only
    // `work` is written.
    explicit Scratch(const std::string& from) : pristine(from), work(from) {}
    // The closure holds `this`, so the Scratch must stay where it is for as long as the job may
    // run. Without the restore, a second pass would meet text already in the target case and no
    // longer measure the same work.
    std::function<void()> restore()
    {
        return [this] { std::memcpy(&work[0], pristine.data(), pristine.size()); };
    }
    char* data() { return &work[0]; }
    const std::string& pristine;
    std::string work;
};

// Maps each of the 256 byte values once through the buffer form, which takes a count and so gets
// past the zero byte at the front. This covers bytes that the sample text may not contain.
Agreement check_table(const Context& context, const Direction& d)
{
    std::string t(all_bytes(), 256), s(all_bytes(), 256);
    (context.api.tervik.*d.buff)(&t[0], 256);
    (context.api.system.*d.buff)(&s[0], 256);
    return compare_bytes(all_bytes(), t.data(), s.data(), 256, nullptr);
}

// Runs `transform` on a copy for each side and compares the results.
template <typename Transform>
Agreement check_copies(const std::string& input, Transform transform)
{
    std::string t = input, s = input;
    transform(true, &t[0]);
    transform(false, &s[0]);
    return compare_bytes(input.data(), t.data(), s.data(), input.size(), nullptr);
}

// Checks the full byte table and the text itself first, then times four contenders. The working
// copies are locals that the job's lambdas capture by reference, so measure has to finish with the
// job before this function returns.
void long_buffer(const Context& context, const Direction& d, const Inputs& in, const ByteMap& table)
{
    std::string name = std::string(d.buff_name) + " " + mib(in.text.size());
    if (!context.wanted(name)) return;
    const Api& api = context.api;
    Agreement agreement = check_table(context, d);
    agreement.merge(check_copies(in.text, [&](bool tervik, char* p) {
        ((tervik ? api.tervik : api.system).*d.buff)(p, static_cast<DWORD>(in.text.size()));
    }));
    agreement.print(name.c_str());

    Scratch t(in.text), s(in.text), l(in.text);
    std::string copy_target(in.text.size(), '\0');
    DWORD size = static_cast<DWORD>(in.text.size());
    Job job;
    job.row = make_row(name, "Mchar/s", in.text.size() / 1e6);
    job.row.path = path_up_to(langfunc::InstructionSet::Avx512);
    job.row.want_vs_loop = 1.0;
    job.row.copy_mbytes = in.text.size() / 1e6;
    job.row.want_vs_copy = copy_goal(job.row.path, 1.0, 0.8);
    job.tervik = {[&] { (api.tervik.*d.buff)(t.data(), size); }, t.restore()};
    job.system = {[&] { (api.system.*d.buff)(s.data(), size); }, s.restore()};
    job.loop = {[&] { map_in_place(table, l.data(), size); }, l.restore()};
    job.copy = {[&] { std::memcpy(&copy_target[0], in.text.data(), size); }, {}};
    measure(context, job, agreement);
}

void long_string(const Context& context, const Direction& d, const Inputs& in, const ByteMap& table)
{
    // in.string counts its own terminator in size(), so one is taken off for the label and for the
    // rate below. The scratch copies keep the full size and carry the zero along.
    std::string name = std::string(d.string_name) + " " + mib(in.string.size() - 1) + " string";
    if (!context.wanted(name)) return;
    const Api& api = context.api;
    // The byte table is not checked here, because a zero-terminated form would stop at byte 0.
    Agreement agreement = check_copies(in.string, [&](bool tervik, char* p) {
        ((tervik ? api.tervik : api.system).*d.string)(p);
    });
    agreement.print(name.c_str());

    Scratch t(in.string), s(in.string), l(in.string);
    Job job;
    job.row = make_row(name, "Mchar/s", (in.string.size() - 1) / 1e6);
    job.row.path = path_up_to(langfunc::InstructionSet::Avx512);
    job.tervik = {[&] { (api.tervik.*d.string)(t.data()); }, t.restore()};
    job.system = {[&] { (api.system.*d.string)(s.data()); }, s.restore()};
    job.loop = {[&] { map_string_in_place(table, l.data()); }, l.restore()};
    measure(context, job, agreement);
}

void short_strings(const Context& context, const Direction& d, const Inputs& in, const ByteMap& table,
                   bool buffer_form)
{
    const char* export_name = buffer_form ? d.buff_name : d.string_name;
    std::string name = std::string(export_name) + " 8-32 bytes";
    if (!context.wanted(name)) return;
    const Api& api = context.api;
    const Pieces& pieces = in.pieces;
    // One pass calls the export once for every short string.
    auto pass = [&pieces, buffer_form, d](const Functions& f, char* arena) {
        // The pieces lie in one arena and are mapped where they stand. The buffer form is given
        // the length; the string form has to find the zero after the piece.
        for (size_t i = 0; i < pieces.offset.size(); ++i) {
            char* p = arena + pieces.offset[i];
            if (buffer_form) (f.*d.buff)(p, pieces.length[i]);
            else (f.*d.string)(p);
        }
    };
    // Compares the whole arena, terminators included, so a call on one side that changes bytes
    // between the pieces shows up too.
    Agreement agreement = check_copies(pieces.arena, [&](bool tervik, char* arena) {
        pass(tervik ? api.tervik : api.system, arena);
    });
    agreement.print(name.c_str());

    Scratch t(pieces.arena), s(pieces.arena), l(pieces.arena);
    Job job;
    job.row = make_row(name, "Mcall/s", pieces.offset.size() / 1e6);
    job.row.path = path_up_to(langfunc::InstructionSet::Avx512);
    job.row.want_vs_loop = 0.9;
    job.tervik = {[&] { pass(api.tervik, t.data()); }, t.restore()};
    job.system = {[&] { pass(api.system, s.data()); }, s.restore()};
    job.loop = {[&] {
                    for (size_t i = 0; i < pieces.offset.size(); ++i) {
                        char* p = l.data() + pieces.offset[i];
                        if (buffer_form) map_in_place(table, p, pieces.length[i]);
                        else map_string_in_place(table, p);
                    }
                },
                l.restore()};
    measure(context, job, agreement);
}

// The loop's table, as tervik maps each byte (by whichever form it exports).
void read_table(const Functions& tervik, const Direction& d, ByteMap& table)
{
    // Starts as the identity, which is what remains if tervik has neither form.
    std::string bytes(all_bytes(), 256);
    // The string form starts at byte 1, because byte 0 would end the string at once; the
    // terminator that std::string keeps stops it after byte 255. Byte 0 then keeps its value 0.
    if (tervik.*d.buff) (tervik.*d.buff)(&bytes[0], 256);
    else if (tervik.*d.string) (tervik.*d.string)(&bytes[1]);  // bytes 1..255, then a zero
    std::memcpy(table, bytes.data(), 256);
}

}  // namespace

// The inputs are built once from fixed seeds and shared by both directions. Each workload changes
// copies, so upper and lower case start from the same text.
void run_case_workloads(const Context& context)
{
    Inputs in;
    in.text = cyrillic_latin_text(context.long_size(), 1);
    in.string = in.text.substr(0, context.string_size()) + '\0';
    in.pieces = cut_pieces(in.text, 4096, 8, 32, 2);
    for (const Direction& d : kDirections) {
        ByteMap table;
        read_table(context.api.tervik, d, table);
        long_buffer(context, d, in, table);
        long_string(context, d, in, table);
        short_strings(context, d, in, table, true);
        short_strings(context, d, in, table, false);
    }
}

}  // namespace bench
