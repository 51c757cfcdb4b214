// The letter set as published, eight words of 32 bits (bit 0 = lowest byte).
#include "alpha_set.h"

namespace langfunc {

constinit const uint32_t AlphaSet[8] = {
    0x00000000,  // 0x00..0x1F  controls
    0x00000000,  // 0x20..0x3F  punctuation, digits
    0x07FFFFFE,  // 0x40..0x5F  A..Z
    0x07FFFFFE,  // 0x60..0x7F  a..z
    0xF401F40B,  // 0x80..0x9F  Ђ Ѓ ѓ Љ Њ Ќ Ћ Џ ђ љ њ ќ ћ џ
    0xF51C852E,  // 0xA0..0xBF  Ў ў Ј Ґ Ё Є Ї І і ґ ё є ј Ѕ ѕ ї
    0xFFFFFFFF,  // 0xC0..0xDF  А..Я
    0xFFFFFFFF,  // 0xE0..0xFF  а..я
};

}  // namespace langfunc
