// The main of every test program: GoogleTest's, with the process's settings
// given back after each test.

#include "support/ProcessStatePerTest.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    quantelo::test::installProcessStatePerTest();
    return RUN_ALL_TESTS();
}
