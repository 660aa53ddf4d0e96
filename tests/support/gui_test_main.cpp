// The main of the tests that make the real windows: an offscreen application
// (so the windows can be created without a display) and a private runtime
// folder, then the tests.
#include "support/runtime_folder.hpp"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    fv::PrivateRuntimeFolder runtime;
    int rc = 0;
    {
        QApplication app(argc, argv);
        rc = RUN_ALL_TESTS();
    }
    return rc;
}
