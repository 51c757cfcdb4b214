/*
 * Turns a command's arguments into an Arguments object by looking them up in a table of options,
 * and prints the same table as help. parse sorts each argument into options, which it records by
 * their long name, and positionals; the accessors of Arguments then search those records by name.
 * The first usage error ends parsing with a message.
 */
#include "options.h"

namespace tool {

// parse and the input accessors look this option up by the literal name "input", so the two must
// change together.
const Option kInputOption = {"input", 'i', "FILE", "read FILE, as when it is named without -i"};
const Option kOutputOption = {"output", 'o', "FILE",
                              "write FILE instead of standard output; it may be the input file"};
const Option kHelpOption = {"help", 'h', nullptr, "show this help"};

bool Arguments::has(const char* name) const
{
    for (const auto& g : given_)
        if (std::string(g.name) == name) return true;
    return false;
}

// The reference points into this object or to a static empty string, so it holds until the object
// is parsed into again or destroyed. A flag also gives "", and only has() tells it from an absent
// option.
const std::string& Arguments::value(const char* name) const
{
    static const std::string none;
    for (const auto& g : given_)
        if (std::string(g.name) == name) return g.value;
    return none;
}

std::vector<std::string> Arguments::values(const char* name) const
{
    std::vector<std::string> all;
    for (const auto& g : given_)
        if (std::string(g.name) == name) all.push_back(g.value);
    return all;
}

const std::string& Arguments::input() const { return positional_.empty() ? value("input") : positional_.front(); }

// The list is never empty: with no input named it holds one "".
std::vector<std::string> Arguments::inputs() const
{
    return positional_.empty() ? std::vector<std::string>{value("input")} : positional_;
}

namespace {

// The option of that long name, or the one whose name it begins; null with
// `error` set when there is none or more than one.
const Option* by_name(const std::vector<Option>& options, const std::string& name, std::string& error)
{
    std::vector<const Option*> begun;
    for (const auto& o : options) {
        if (o.form & kLetterOnly) continue;
        // An exact name wins at once, even if it also begins another option's name or earlier
        // prefixes were collected.
        if (name == o.name) return &o;
        // An empty name, as in "--=x", would begin every option, so it is kept out and ends as
        // unknown.
        if (!name.empty() && std::string(o.name).compare(0, name.size(), name) == 0) begun.push_back(&o);
    }
    if (begun.size() == 1) return begun.front();
    error = (begun.empty() ? "unknown option '--" : "ambiguous option '--") + name + "'";
    // With --reverse and --repeat in the table, "--re" gives: ambiguous option '--re' (--reverse,
    // --repeat).
    for (std::size_t i = 0; i < begun.size(); ++i) error += (i ? ", --" : " (--") + std::string(begun[i]->name);
    if (!begun.empty()) error += ")";
    return nullptr;
}

const Option* by_letter(const std::vector<Option>& options, char letter)
{
    for (const auto& o : options)
        if (o.letter != 0 && o.letter == letter) return &o;
    return nullptr;
}

std::string shown(const Option& o)
{
    return (o.form & kLetterOnly) ? std::string("-") + o.letter : std::string("--") + o.name;
}

}  // namespace

// The records keep pointers to the names in `options`, so those strings must outlive `out`.
bool parse(const std::vector<Option>& options, const std::vector<std::string>& args, Arguments& out,
           std::string& error)
{
    out = Arguments();
    // Records one option, refusing a second use unless its form is kRepeated.
    auto take = [&](const Option& o, const std::string& value) {
        if (out.has(o.name) && !(o.form & kRepeated)) {
            error = "'" + shown(o) + "' given twice";
            return false;
        }
        out.given_.push_back({o.name, value});
        return true;
    };
    bool options_ended = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A lone "-" and an empty argument are positional; ruling them out here is what makes a[1]
        // valid below.
        if (options_ended || a == "-" || a.empty() || a[0] != '-') {
            out.positional_.push_back(a);
        } else if (a == "--") {
            options_ended = true;
        } else if (a[1] == '-') {
            const std::size_t equals = a.find('=');
            // Only the first '=' divides: "--output=x=y" has it at 8, so the name is the 6
            // characters from 2 and the value is "x=y".
            const std::string name = a.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
            const Option* o = by_name(options, name, error);
            if (!o) return false;
            std::string value;
            if (!o->value && equals != std::string::npos) {
                error = "'" + shown(*o) + "' takes no value";
                return false;
            }
            if (o->value && equals != std::string::npos) {
                value = a.substr(equals + 1);
            } else if (o->value && !(o->form & kOptionalValue)) {
                // The next argument is the value whatever it looks like, even with a leading '-';
                // moving `i` keeps the outer loop from reading it again.
                if (++i == args.size()) {
                    error = "'" + shown(*o) + "' needs a value (" + o->value + ")";
                    return false;
                }
                value = args[i];
            }
            if (!take(*o, value)) return false;
        } else {
            // One or more short options: flags may be joined, and a value
            // follows its letter or comes as the next argument.
            for (std::size_t k = 1; k < a.size(); ++k) {
                const Option* o = by_letter(options, a[k]);
                if (!o) {
                    error = "unknown option '-" + std::string(1, a[k]) + "'";
                    return false;
                }
                std::string value;
                // In "-ro" followed by "out", with -r a flag, r is taken alone and o, the last
                // letter, takes "out"; "-oout" gives the same value. An '=' after a letter is part
                // of the value.
                if (o->value && !(o->form & kOptionalValue)) {
                    if (k + 1 < a.size()) {
                        value = a.substr(k + 1);
                    } else if (++i == args.size()) {
                        error = "'-" + std::string(1, o->letter) + "' needs a value (" + o->value + ")";
                        return false;
                    } else {
                        value = args[i];
                    }
                    // The rest of the argument was the value, so no more letters are read from it.
                    k = a.size();
                }
                if (!take(*o, value)) return false;
            }
        }
    }
    if (out.has("input") && !out.positional_.empty()) {
        error = "the input is named twice ('-i' and '" + out.positional_.front() + "')";
        return false;
    }
    return true;
}

std::string describe(const std::vector<Option>& options)
{
    std::string text;
    for (const auto& o : options) {
        std::string left = o.letter ? std::string("-") + o.letter : "  ";
        if (!(o.form & kLetterOnly)) left += (o.letter ? ", " : "  ") + shown(o);
        if (o.value) left += (o.form & kOptionalValue) ? std::string("[=") + o.value + "]" : std::string(" ") + o.value;
        // Help texts start in one column: "-i, --input FILE" is 16 characters and gets 16 spaces,
        // while an entry of 32 or more gets one.
        text += "  " + left + std::string(left.size() < 32 ? 32 - left.size() : 1, ' ') + o.help + "\n";
    }
    return text;
}

}  // namespace tool
