/*
 * Builds repeatable test inputs from a seed. Texts grow by a word and a gap in turn until they are
 * long enough, then are cut to the exact size; short strings are packed into one arena, each with
 * its own zero. Each builder starts its own generator, and every choice takes the next number from
 * it, so adding, dropping or reordering a single draw changes the bytes that follow.
 */
#include "text.h"

namespace bench {

uint64_t Random::next()
{
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint32_t Random::below(uint32_t bound)
{
    // Scales the upper 32 bits to the range without a division: 0x80000000 with a bound of 26
    // gives 13. A bound of 0 gives 0.
    return static_cast<uint32_t>(((next() >> 32) * bound) >> 32);
}

bool Random::chance(double probability)
{
    // The top 53 bits fit a double exactly and give a value in [0, 1), so probability 0 never
    // holds and 1 always does.
    return static_cast<double>(next() >> 11) * 0x1.0p-53 < probability;
}

namespace {

// --- Windows-1251 ---------------------------------------------------------

// Small Cyrillic letters: а..я (0xE0..0xFF), and rarer ones from the upper
// symbol rows: ё і ї є ґ ў.
unsigned char cyrillic_small(Random& random)
{
    static const unsigned char rare[] = {0xB8, 0xB3, 0xBF, 0xBA, 0xB4, 0xA2};
    if (random.chance(0.04)) return random.pick(rare);
    return static_cast<unsigned char>(0xE0 + random.below(32));
}

// The capital of a small letter produced above.
unsigned char cyrillic_capital(unsigned char small)
{
    // The rare letters need their own cases, as their capitals are not 0x20 below them; the rest
    // are, such as 0xE0 and 0xC0.
    switch (small) {
    case 0xB8: return 0xA8;
    case 0xB3: return 0xB2;
    case 0xBF: return 0xAF;
    case 0xBA: return 0xAA;
    case 0xB4: return 0xA5;
    case 0xA2: return 0xA1;
    default: return static_cast<unsigned char>(small - 0x20);
    }
}

// One word: Cyrillic or Latin, small, Capitalized or in CAPITALS.
void cyrillic_latin_word(std::string& out, Random& random, uint32_t length)
{
    bool cyrillic = random.chance(0.65);
    uint32_t shape = random.below(100);  // <15 Capitalized, <18 CAPITALS
    for (uint32_t i = 0; i < length; ++i) {
        // Shapes 0 to 14 raise the first letter only, 15 to 17 the whole word, and the others
        // nothing.
        bool capital = shape < 15 ? i == 0 : shape < 18;
        unsigned char c = cyrillic ? cyrillic_small(random)
                                   : static_cast<unsigned char>('a' + random.below(26));
        if (capital) c = cyrillic ? cyrillic_capital(c) : static_cast<unsigned char>(c - 0x20);
        out += static_cast<char>(c);
    }
}

// What follows a word: mostly a space, sometimes punctuation or a symbol.
void cyrillic_latin_gap(std::string& out, Random& random)
{
    // Each hex escape is followed by a space or the closing quote, because a hex digit there would
    // be read as part of it.
    static const char* const gaps[] = {
        ", ",
        ". ",
        "; ",
        ": ",
        "! ",
        "? ",
        " \x97 ",
        " \x96 ",
        "\x85 ",
        " \xAB",
        "\xBB ",
        " \xB9",
        "\r\n",
        " (",
        ") ",
    };
    if (random.chance(0.8)) {
        out += ' ';
        return;
    }
    out += random.pick(gaps);
    if (random.chance(0.2)) out += std::to_string(random.below(2000)) + ' ';
}

// --- Windows-1257 ---------------------------------------------------------

// ą č ę ė į š ų ū ž, small and capital.
const unsigned char kLithuanianSmall[] = {0xE0, 0xE8, 0xE6, 0xEB, 0xE1, 0xF0, 0xF8, 0xFB, 0xFE};
// Runs parallel to kLithuanianSmall: one index picks a letter in either case, and the bound of 9
// in lithuanian_word is the length of both.
const unsigned char kLithuanianCapital[] = {0xC0, 0xC8, 0xC6, 0xCB, 0xC1, 0xD0, 0xD8, 0xDB, 0xDE};

void lithuanian_word(std::string& out, Random& random, uint32_t length, double letter_chance)
{
    bool capitalized = random.chance(0.12);
    for (uint32_t i = 0; i < length; ++i) {
        bool capital = capitalized && i == 0;
        unsigned char c;
        if (random.chance(letter_chance)) {
            uint32_t which = random.below(9);
            c = capital ? kLithuanianCapital[which] : kLithuanianSmall[which];
        } else {
            c = static_cast<unsigned char>('a' + random.below(26));
            if (capital) c = static_cast<unsigned char>(c - 0x20);
        }
        out += static_cast<char>(c);
    }
}

void lithuanian_gap(std::string& out, Random& random)
{
    // ASCII only, so the non-ASCII share of the text comes from its words alone.
    static const char* const gaps[] = {", ", ". ", "; ", ": ", "! ", "? ", " - ", "\r\n"};
    if (random.chance(0.82)) {
        out += ' ';
        return;
    }
    out += random.pick(gaps);
    if (random.chance(0.15)) out += std::to_string(random.below(3000)) + ' ';
}

}  // namespace

std::string cyrillic_latin_text(size_t size, uint64_t seed)
{
    Random random(seed);
    std::string text;
    // The last round overshoots by at most 18 bytes (11 letters, a 3-byte gap, 4 digits and a
    // space, begun one byte short), so the text never reallocates.
    text.reserve(size + 64);
    while (text.size() < size) {
        cyrillic_latin_word(text, random, 1 + random.below(11));
        cyrillic_latin_gap(text, random);
    }
    text.resize(size);
    return text;
}

std::string lithuanian_text(size_t size, double non_ascii_share, uint64_t seed)
{
    // About 84% of the bytes are letters (the rest spaces, punctuation and
    // digits), so a letter is non-ASCII a little more often than the share.
    double letter_chance = non_ascii_share / 0.84;
    // A share of 0.42 gives a letter chance of 0.5; from 0.84 up every letter is non-ASCII.
    Random random(seed);
    std::string text;
    text.reserve(size + 64);
    while (text.size() < size) {
        lithuanian_word(text, random, 1 + random.below(10), letter_chance);
        lithuanian_gap(text, random);
    }
    text.resize(size);
    return text;
}

double non_ascii_share(const std::string& text)
{
    size_t high = 0;
    // The unsigned type matters: as a signed char, no byte would reach 0x80.
    for (unsigned char c : text) high += c >= 0x80;
    return text.empty() ? 0 : static_cast<double>(high) / static_cast<double>(text.size());
}

// Needs shortest <= longest and a text of at least longest bytes, or the unsigned subtractions
// wrap. Lengths include both ends: 3 and 10 give 3 + below(8). Pieces may overlap and start inside
// a word.
Pieces cut_pieces(const std::string& text, size_t count, uint32_t shortest, uint32_t longest, uint64_t seed)
{
    Random random(seed);
    Pieces pieces;
    for (size_t i = 0; i < count; ++i) {
        uint32_t length = shortest + random.below(longest - shortest + 1);
        uint32_t start = random.below(static_cast<uint32_t>(text.size() - length));
        pieces.offset.push_back(static_cast<uint32_t>(pieces.arena.size()));
        pieces.length.push_back(length);
        pieces.arena.append(text, start, length);
        pieces.arena += '\0';
    }
    return pieces;
}

void make_words(Words& words, size_t count, uint64_t seed)
{
    Random random(seed);
    std::vector<size_t> starts;
    words.arena.clear();
    for (size_t i = 0; i < count; ++i) {
        starts.push_back(words.arena.size());
        cyrillic_latin_word(words.arena, random, 3 + random.below(10));
        words.arena += '\0';
    }
    words.word.clear();
    // Pointers are taken only once the arena has stopped growing, as an append may move its
    // storage. For the same reason the arena must not change while they are in use.
    for (size_t start : starts) words.word.push_back(words.arena.data() + start);
}

}  // namespace bench
