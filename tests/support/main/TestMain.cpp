// The main of every test program: GoogleTest's, with the process's settings
// given back after each test.

#include "support/ProcessStatePerTest.h"

#include "foundation/locale/AppLocale.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The terminal's number and date locale follows the machine's environment
    // (LANG, LC_ALL); the suite's results must not, so every program starts in
    // one fixed locale and a test that wants another sets it. The C library's
    // own locale is left as the environment makes it: a text that follows it
    // instead of the terminal's settings shows as a failure under another one.
    quantelo::SystemLocale::setIdentifier("en_US_POSIX");
    quantelo::test::installProcessStatePerTest();
    return RUN_ALL_TESTS();
}
