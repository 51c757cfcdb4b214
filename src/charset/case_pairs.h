// The 73 case pairs of Windows-1251: both partners lie in the code page and
// each is the other's capital or small form.  Both case tables are derived
// from this one list at compile time.
#ifndef LANGFUNC_CASE_PAIRS_H
#define LANGFUNC_CASE_PAIRS_H

#include <stdint.h>

namespace langfunc {

struct CasePair {
    uint8_t capital;
    uint8_t small;
};

// The two runs at a distance of 0x20, then the 15 single pairs (which lie at
// no fixed distance, so they are listed, not computed).
struct CaseRun {
    uint8_t first_capital;
    uint8_t last_capital;
};
inline constexpr CaseRun kCaseRuns[] = {
    {0x41, 0x5A},  // Latin A..Z / a..z
    {0xC0, 0xDF},  // Cyrillic А..Я / а..я
};
inline constexpr int kCaseRunDistance = 0x20;

inline constexpr CasePair kSinglePairs[] = {
    {0x80, 0x90},  // Ђ ђ
    {0x81, 0x83},  // Ѓ ѓ
    {0x8A, 0x9A},  // Љ љ
    {0x8C, 0x9C},  // Њ њ
    {0x8D, 0x9D},  // Ќ ќ
    {0x8E, 0x9E},  // Ћ ћ
    {0x8F, 0x9F},  // Џ џ
    {0xA1, 0xA2},  // Ў ў
    {0xA3, 0xBC},  // Ј ј
    {0xA5, 0xB4},  // Ґ ґ
    {0xA8, 0xB8},  // Ё ё
    {0xAA, 0xBA},  // Є є
    {0xAF, 0xBF},  // Ї ї
    {0xB2, 0xB3},  // І і
    {0xBD, 0xBE},  // Ѕ ѕ
};

}  // namespace langfunc

#endif
