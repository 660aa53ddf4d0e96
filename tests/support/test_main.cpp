// The main of the logic tests: no Qt, a private runtime folder, then the tests.
#include "support/runtime_folder.hpp"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    fv::PrivateRuntimeFolder runtime;
    return RUN_ALL_TESTS();
}
