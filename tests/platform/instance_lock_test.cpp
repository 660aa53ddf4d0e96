#include "platform/core/errors.hpp"
#include "platform/core/instance_lock.hpp"
#include "support/host.hpp"
#include "support/temp_profile.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fv {
namespace {

// The lock of a tree is held once: a second taker (here a second open of the
// lock file, as a second copy's would be) is refused once its time is up,
// while the lock of another tree is free; the lock file stays where it is.
TEST(InstanceLock, IsHeldOncePerTree)
{
    TempFolder first, second;
    EXPECT_TRUE(AcquireInstanceLock(first.path(), "Furlview.LCK", 0));
    EXPECT_FALSE(AcquireInstanceLock(first.path(), "Furlview.LCK", 120));
    EXPECT_TRUE(AcquireInstanceLock(second.path(), "Furlview.LCK", 0));
    EXPECT_TRUE(first.Exists("Furlview.LCK"));
}

// What keeps the lock from being made (a folder at its name, a tree that is
// not there) throws, naming the lock file, with the system's reason.
TEST(InstanceLock, ALockThatCannotBeMadeThrowsWithTheLockFile)
{
    TempFolder folder;
    std::filesystem::create_directory(HostPath(folder.path() + "Furlview.LCK"));
    for (const std::string& tree : {folder.path(), folder.path() + "missing/"}) {
        const std::string path = tree + "Furlview.LCK";
        try {
            AcquireInstanceLock(tree, "Furlview.LCK", 0);
            ADD_FAILURE() << "taken: " << path;
        } catch (const FileError& e) {
            EXPECT_EQ(e.path(), path);
            EXPECT_EQ(std::string(e.what()).rfind("Cannot make the lock file \"" + path + "\".\n", 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace fv
