// The locale identity: Lithuanian, BALTIC_CHARSET.
#include <gtest/gtest.h>

#include "langfunc.h"

TEST(Identity, LanguageIdentifiersAreLithuanianInTheLow16Bits)
{
    // The mask leaves the upper 16 bits untested here, whereas the charset below is compared
    // unmasked.
    EXPECT_EQ(GetUserDefaultLangID() & 0xFFFF, 0x0427);
    EXPECT_EQ(GetSystemDefaultLangID() & 0xFFFF, 0x0427);
}

TEST(Identity, CharsetIsBalticAsAFull32BitValue)
{
    EXPECT_EQ(GetANSICharset(), 0x000000BAu);
}
