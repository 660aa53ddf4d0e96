#pragma once
// What the system the tests run on offers them, one header for every system:
// setting the environment, and the things that stand where a file is
// expected that only some systems have (a device that is always full, a
// limit on the size of a process's files, named pipes, sockets and device
// nodes in a folder). Where the system has none of a kind, the test that
// needs it says so and is skipped.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fv {

// A path in the program's form (UTF-8, "/" between the names, a report name
// of code page 437 bytes) as the C++ library's file functions take it, naming
// the file the program's own file functions would.
std::filesystem::path HostPath(const std::string& path);

// A file's last-write time, kept to be put back exactly (to the system's full
// precision) after the file was written again.
class WriteTimeKept {
public:
    explicit WriteTimeKept(const std::string& path);
    void PutBack() const;

private:
    std::string path_;
    long long seconds_ = 0, nanoseconds_ = 0;
};

void SetEnvironmentValue(const char* name, const std::string& value);
void UnsetEnvironmentValue(const char* name);

// While an object of this kind lives, the system's temporary folder is
// `folder` (TMPDIR here, TMP and TEMP on Windows); then the old values are back.
class TemporaryFolderAt {
public:
    explicit TemporaryFolderAt(const std::string& folder);
    ~TemporaryFolderAt();
    TemporaryFolderAt(const TemporaryFolderAt&) = delete;
    TemporaryFolderAt& operator=(const TemporaryFolderAt&) = delete;

private:
    struct Saved {
        const char* name;
        bool had;
        std::string value;
    };
    std::vector<Saved> saved_;
};
// The variables that name the temporary folder on this system.
std::vector<const char*> TemporaryFolderVariables();

// The device that is always full: its name, and whether it is that device
// here (a character device whose writes fail with "No space left on
// device"); where it is not (a container without it, a plain file of that
// name, a system without one) the test is skipped rather than pass or fail
// for another reason.
inline constexpr const char* kFullDevice = "/dev/full";
bool FullDeviceHere();

// While an object of this kind lives, no file this process writes may grow
// past the given size (the write that would pass it fails with "File too
// large"). Works for every user, the superuser too. Here() tells whether the
// system has such a limit; where it has none the object does nothing.
class FileSizeLimit {
public:
    static bool Here();
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    std::uint64_t saved_ = 0;
    void (*oldHandler_)(int) = nullptr;
};

// Whether a file can be written here without a name in its folder (as an
// unnamed replacement and a scratch file are), so that a folder shows
// nothing of it while it is written.
bool UnnamedFilesHere();

// Makes a named pipe nobody writes, a socket nobody listens on or a device
// node (the null device's own) at path; false when this system or this user
// cannot make one there.
enum class SpecialNode { Pipe, Socket, Device };
bool MakeSpecialNode(SpecialNode kind, const std::string& path);
// Whether named pipes and sockets can stand in a folder here (a device node
// needs the superuser besides).
bool PipesAndSocketsHere();

// Whether the tests can make symbolic links here (std::filesystem's
// create_symlink).
bool LinksHere();

// The system's own text for a file that is not there, as the program's
// messages carry it ("No such file or directory" here).
std::string NoSuchFileText();

}  // namespace fv

// Skips the test where the full device is not what its name says.
#define FV_NEEDS_FULL_DEVICE()                                                     \
    do {                                                                           \
        if (!::fv::FullDeviceHere())                                               \
            GTEST_SKIP() << ::fv::kFullDevice << " is not the always-full device here"; \
    } while (0)

// Skips the test where the tests cannot make symbolic links.
#define FV_NEEDS_LINKS()                                                         \
    do {                                                                         \
        if (!::fv::LinksHere())                                                  \
            GTEST_SKIP() << "the tests cannot make symbolic links on this system"; \
    } while (0)

// Skips the test where the system limits no file's size.
#define FV_NEEDS_FILE_SIZE_LIMIT()                                                      \
    do {                                                                                \
        if (!::fv::FileSizeLimit::Here())                                               \
            GTEST_SKIP() << "this system sets no limit on the size of a process's files"; \
    } while (0)
