#pragma once
// Things that stand where a file is expected and are no regular file: a named
// pipe nobody writes, a socket nobody listens on, a device node (the null
// device's own node, made only where the test may make one), a folder. A
// program that opens such a pipe the usual way waits for good.
#include "support/temp_profile.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace fv {

enum class Special { Pipe, Socket, Device, Folder };

// Each kind's short name ("pipe", as KindAt tells it) and what the
// program's message calls it ("it is a named pipe.").
struct SpecialKindNames {
    const char* name;
    const char* text;
};
inline SpecialKindNames NamesOf(Special kind)
{
    switch (kind) {
    case Special::Pipe:
        return {"pipe", "a named pipe"};
    case Special::Socket:
        return {"socket", "a socket"};
    case Special::Device:
        return {"device", "a device"};
    case Special::Folder:
        return {"folder", "a folder"};
    }
    return {"", ""};
}
inline const char* KindName(Special kind)
{
    return NamesOf(kind).name;
}
inline const char* SpecialKindText(Special kind)
{
    return NamesOf(kind).text;
}

// Makes one at path; false when it cannot be made here (a device node needs
// the superuser).
inline bool MakeSpecial(Special kind, const std::string& path)
{
    switch (kind) {
    case Special::Pipe:
        return ::mkfifo(path.c_str(), 0600) == 0;
    case Special::Socket: {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (fd < 0 || path.size() >= sizeof address.sun_path)
            return false;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);  // the socket's file stays; nothing listens
        return bound;
    }
    case Special::Device:
        return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    case Special::Folder:
        return std::filesystem::create_directory(path);
    }
    return false;
}

// What stands at path, not following a link: "pipe", "socket", "device",
// "folder", "file", "link" or "nothing".
inline std::string KindAt(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return "nothing";
    if (S_ISFIFO(st.st_mode))
        return "pipe";
    if (S_ISSOCK(st.st_mode))
        return "socket";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return "device";
    if (S_ISDIR(st.st_mode))
        return "folder";
    if (S_ISLNK(st.st_mode))
        return "link";
    return "file";
}

// What may stand at the name a file is written to ("out.pdf" in a folder)
// and what an unnamed replacement makes of it: a link has the file it leads
// to written, in its own folder, and stays a link; anything that is no
// regular file is refused by the name given, with the reason, and stays.
struct ReplacementTarget {
    const char* what;
    // Makes folder + "out.pdf"; false when it cannot be made here.
    std::function<bool(const std::string& folder)> setUp;
    const char* written;  // the file under the folder that gets the new bytes; null: refused
    const char* refusal;  // part of the refusal
};

inline std::vector<ReplacementTarget> ReplacementTargets()
{
    namespace fs = std::filesystem;
    const auto special = [](Special kind) {
        return [kind](const std::string& folder) { return MakeSpecial(kind, folder + "out.pdf"); };
    };
    // A link at "out.pdf" to target, after make has laid out what it leads to.
    const auto linkTo = [](const char* target, std::function<bool(const std::string&)> make = {}) {
        return [target, make](const std::string& folder) {
            if (make && !make(folder))
                return false;
            fs::create_symlink(target, folder + "out.pdf");
            return true;
        };
    };
    const auto file = [](const std::string& path) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << "an older file";
        return true;
    };
    return {
        {"a link to a file", linkTo("real.pdf", [file](const std::string& f) { return file(f + "real.pdf"); }),
         "real.pdf", nullptr},
        {"a link to a link to a file in another folder",
         linkTo("step.pdf",
                [file](const std::string& f) {
                    fs::create_symlink("keep/real.pdf", f + "step.pdf");
                    return file(f + "keep/real.pdf");
                }),
         "keep/real.pdf", nullptr},
        {"a link to a new file", linkTo("keep/new.pdf", [](const std::string& f) { return fs::create_directory(f + "keep"); }),
         "keep/new.pdf", nullptr},
        {"a link into a missing folder", linkTo("gone/new.pdf"), nullptr, "Cannot create file"},
        {"a link to a device", linkTo("device", [](const std::string& f) { return MakeSpecial(Special::Device, f + "device"); }),
         nullptr, "is not a regular file: it is a device."},
        {"a named pipe", special(Special::Pipe), nullptr, "is not a regular file: it is a named pipe."},
        {"a socket", special(Special::Socket), nullptr, "is not a regular file: it is a socket."},
        {"a device", special(Special::Device), nullptr, "is not a regular file: it is a device."},
        {"a folder", special(Special::Folder), nullptr, "is not a regular file: it is a folder."},
    };
}

// Runs `write` on the name of every target, each laid out in a folder of its
// own (one that cannot be made here is left out), then checks that what
// stood at the name is still what it was (a link stays a link).
inline void ForEachReplacementTarget(
    const std::function<void(const ReplacementTarget& target, const TempFolder& folder, const std::string& path)>& write)
{
    for (const ReplacementTarget& target : ReplacementTargets()) {
        SCOPED_TRACE(target.what);
        TempFolder folder;
        if (!target.setUp(folder.path()))
            continue;  // a device needs the superuser
        const std::string path = folder.path() + "out.pdf";
        const std::string before = KindAt(path);
        write(target, folder, path);
        EXPECT_EQ(KindAt(path), before);
    }
}

}  // namespace fv
