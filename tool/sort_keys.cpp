/*
 * Turns the text of a sort key into a KeyField, and a KeyField plus a line into the byte range to
 * compare. parse_key reads one or two positions through read_position; inherit comes after it,
 * because it depends on the own_options flag that parsing sets. key_bounds then walks the line
 * anew on each call, keeping both bounds within the line.
 */
#include "sort_keys.h"

namespace tool {

namespace {

bool is_blank(char c, bool newline) { return c == ' ' || c == '\t' || (newline && c == '\n'); }

// A number of up to nine digits at `at`; false when there is none.
bool read_number(const std::string& text, std::size_t& at, std::size_t& value)
{
    const std::size_t first = at;
    value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - first < 9)
        value = value * 10 + static_cast<std::size_t>(text[at++] - '0');
    // A tenth digit makes the number fail rather than be cut short, so a value stays below
    // 1000000000 and cannot overflow a 32-bit size_t.
    return at > first && !(at < text.size() && text[at] >= '0' && text[at] <= '9');
}

// One position, F[.C][OPTS], from `at` up to a comma or the end.
bool read_position(const std::string& text, std::size_t& at, bool end, KeyField& key, std::string& error)
{
    std::size_t field = 0, character = end ? 0 : 1;
    // Each error here is only a phrase; parse_key puts it after "has " in the full message.
    if (!read_number(text, at, field)) return error = "a field number", false;
    if (field == 0) return error = "field number 0 (fields count from 1)", false;
    if (at < text.size() && text[at] == '.') {
        ++at;
        if (!read_number(text, at, character)) return error = "a character number after '.'", false;
        if (character == 0 && !end) return error = "character 0 at the start (characters count from 1)", false;
    }
    for (; at < text.size() && text[at] != ','; ++at) {
        switch (text[at]) {
        // b applies to the position it is written on, while f and r hold for the whole key from
        // either position.
        case 'b': (end ? key.end_blanks : key.start_blanks) = true; break;
        case 'f': key.fold = true; break;
        case 'r': key.reverse = true; break;
        default: return error = "'" + std::string(1, text[at]) + "', which is not one of the key options b, f, r", false;
        }
        key.own_options = true;
    }
    (end ? key.end_field : key.start_field) = field;
    (end ? key.end_char : key.start_char) = character;
    return true;
}

// The place after `fields` fields from the line's start.
std::size_t skip_fields(const char* line, std::size_t n, int separator, bool newline, std::size_t fields,
                        bool past_last)
{
    std::size_t at = 0;
    // With ',' and "a,b,c", skipping two fields gives 4 when past_last is set (the start of c) and
    // 3 when not (the end of b). Blank-separated fields ignore past_last, as the blanks belong to
    // the next field.
    for (std::size_t f = 0; f < fields && at < n; ++f) {
        if (separator == kBlankFields) {
            while (at < n && is_blank(line[at], newline)) ++at;
            while (at < n && !is_blank(line[at], newline)) ++at;
        } else {
            while (at < n && line[at] != static_cast<char>(separator)) ++at;
            // The separator after the last field skipped belongs to no field.
            if (at < n && (f + 1 < fields || past_last)) ++at;
        }
    }
    return at;
}

std::size_t skip_blanks(const char* line, std::size_t n, bool newline, std::size_t at)
{
    while (at < n && is_blank(line[at], newline)) ++at;
    return at;
}

}  // namespace

bool parse_key(const std::string& text, KeyField& key, std::string& error)
{
    // The reset also clears newline_blank, so a caller must set that after parsing.
    key = KeyField();
    std::size_t at = 0;
    std::string why;
    bool ok = read_position(text, at, false, key, why);
    if (ok && at < text.size()) {
        ++at;  // the comma
        ok = read_position(text, at, true, key, why);
    }
    if (!ok) error = "-k takes POS1[,POS2], each F[.C][bfr]; '" + text + "' has " + why;
    return ok;
}

void inherit(KeyField& key, bool blanks, bool fold, bool reverse)
{
    // A single option shuts out all the global ones: "2r" is not folded even when fold is set
    // globally.
    if (key.own_options) return;
    key.start_blanks = key.end_blanks = blanks;
    key.fold = fold;
    key.reverse = reverse;
}

void key_bounds(const KeyField& key, int separator, const char* line, std::size_t n, std::size_t& begin,
                std::size_t& end)
{
    const bool newline = key.newline_blank;
    begin = skip_fields(line, n, separator, newline, key.start_field - 1, true);
    if (key.start_blanks) begin = skip_blanks(line, n, newline, begin);
    // Comparing with n - begin avoids overflow from a large character number. The count may run
    // past the field: 1.4 in "ab,cd" begins at c.
    begin = key.start_char - 1 < n - begin ? begin + key.start_char - 1 : n;
    if (key.end_field == 0) {
        end = n;
    } else if (key.end_char == 0) {
        end = skip_fields(line, n, separator, newline, key.end_field, false);
    } else {
        end = skip_fields(line, n, separator, newline, key.end_field - 1, true);
        if (key.end_blanks) end = skip_blanks(line, n, newline, end);
        // end_char counts the last character in, so 2.1,2.2 on "ab,cde" with ',' gives [3, 5),
        // "cd".
        end = key.end_char < n - end ? end + key.end_char : n;
    }
    // Keeps end - begin from wrapping around.
    if (end < begin) end = begin;
}

}  // namespace tool
