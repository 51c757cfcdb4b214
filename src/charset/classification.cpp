// IsCharAlphaA, IsCharUpperA, IsCharLowerA: only the low 8 bits of the
// argument count, so a character passed sign-extended answers as zero-extended.
#include "../include/langfunc.h"
#include "alpha_set.h"
#include "case_tables.h"
#include "../base/truth.h"

BOOL LANGFUNC_API IsCharAlphaA(CHAR ch)
{
    return langfunc::truth(langfunc::is_letter(static_cast<uint8_t>(ch)));
}

// A capital is a letter that the upper-case table leaves as it is.
BOOL LANGFUNC_API IsCharUpperA(CHAR ch)
{
    const auto c = static_cast<uint8_t>(ch);
    return langfunc::truth(langfunc::UpperCaseTable[c] == c && langfunc::is_letter(c));
}

// A small letter is a letter that the lower-case table leaves as it is.
BOOL LANGFUNC_API IsCharLowerA(CHAR ch)
{
    const auto c = static_cast<uint8_t>(ch);
    return langfunc::truth(langfunc::LowerCaseTable[c] == c && langfunc::is_letter(c));
}
