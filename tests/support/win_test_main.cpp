// The main of the tests under Wine: gtest's own, with standard output in
// binary mode.  In text mode the runtime ends each line with CR LF, and
// ctest's discovery (gtest_discover_tests) would read each suite's name with
// the CR on it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>

#include <cstdio>

int main(int argc, char** argv)
{
    _setmode(_fileno(stdout), _O_BINARY);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
