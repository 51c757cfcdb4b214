// tervik_version: the header's version, as this library was built with it.
#include "tervik.h"

#define TERVIK_STRING(x)             #x
#define TERVIK_VERSION_TEXT(x, y, z) TERVIK_STRING(x) "." TERVIK_STRING(y) "." TERVIK_STRING(z)

const char* tervik_version(void)
{
    return TERVIK_VERSION_TEXT(TERVIK_VERSION_MAJOR, TERVIK_VERSION_MINOR, TERVIK_VERSION_PATCH);
}
