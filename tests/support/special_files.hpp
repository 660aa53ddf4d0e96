#pragma once
// Things that stand where a file is expected and are no regular file: a named
// pipe nobody writes, a socket nobody listens on, a device node (the null
// device's own node, made only where the test may make one), a folder. A
// program that opens such a pipe the usual way waits for good.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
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

}  // namespace fv
