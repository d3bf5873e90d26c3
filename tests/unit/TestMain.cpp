// The tests' main: the process takes its own test environment before any test runs, so that
// nothing of the machine's configuration reaches an in-process session or a child it starts.
#include <gtest/gtest.h>

#include "TestEnvironment.h"

int main(int argc, char** argv) {
    zarnobel::test::hermeticProcess();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
