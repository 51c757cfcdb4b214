// The one option convention of every subcommand, table-driven: long options
// (--name, --name=value, --name value, and any prefix of a name that no
// other name has: --rev for --reverse), short ones (-x, -xVALUE, -x VALUE,
// joined flags -xyz), "--" to end the options, and positional arguments.
#ifndef TERVIK_TOOL_OPTIONS_H
#define TERVIK_TOOL_OPTIONS_H

#include <string>
#include <vector>

namespace tool {

// How an option may be given, beyond once with its value or as a flag.
enum OptionForm : unsigned char {
    kOnce = 0,
    kRepeated = 1,       // may come again, each value kept (sort -k)
    kOptionalValue = 2,  // the long form takes a value only after '=' (--check[=WHEN]); the letter none
    kLetterOnly = 4,     // no long form: `name` only names it inside the tool (sort -C)
};

struct Option {
    const char* name;   // the long name, without "--"
    char letter;        // the short name, or 0 for none
    const char* value;  // the value's name in the help ("FILE"), or null for a flag
    const char* help;
    unsigned char form = kOnce;
};

// The options every command that reads a text and writes one shares.
extern const Option kInputOption;   // -i FILE, the input as an option
extern const Option kOutputOption;  // -o FILE
extern const Option kHelpOption;    // -h, --help; every command has it

class Arguments {
public:
    bool has(const char* name) const;
    // The value of an option given once; "" when it was not given.
    const std::string& value(const char* name) const;
    // Every value of a repeated option, in the order given.
    std::vector<std::string> values(const char* name) const;
    const std::vector<std::string>& positional() const { return positional_; }
    // The input file: the one positional argument or -i FILE; "" for standard input.
    const std::string& input() const;
    // Every input file: the positional arguments, or -i FILE, or "" for standard input.
    std::vector<std::string> inputs() const;

private:
    friend bool parse(const std::vector<Option>&, const std::vector<std::string>&, Arguments&, std::string&);
    struct Given {
        const char* name;
        std::string value;
    };
    std::vector<Given> given_;
    std::vector<std::string> positional_;
};

// Reads `args` against `options`; false with `error` set on a usage error
// (an unknown or ambiguous option, a missing value, an option given twice).
bool parse(const std::vector<Option>& options, const std::vector<std::string>& args, Arguments& out,
           std::string& error);

// The options as --help lists them, one a line.
std::string describe(const std::vector<Option>& options);

}  // namespace tool

#endif
