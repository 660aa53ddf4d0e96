#pragma once
// A print scheduler that takes connections and never answers: a unix socket
// that listens and reads nothing. Connections() tells how many clients have
// connected so far.
#include <gtest/gtest.h>

#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace fv {

class SilentScheduler {
public:
    explicit SilentScheduler(const std::string& path) : path_(path)
    {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 16) != 0)
            ADD_FAILURE() << "no silent socket at " << path;
    }
    ~SilentScheduler()
    {
        for (int fd : taken_)
            ::close(fd);
        ::close(fd_);
        ::unlink(path_.c_str());
    }
    SilentScheduler(const SilentScheduler&) = delete;
    SilentScheduler& operator=(const SilentScheduler&) = delete;

    // Every connection made so far (taken and held open, still unanswered).
    int Connections()
    {
        for (int fd; (fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;)
            taken_.push_back(fd);
        return static_cast<int>(taken_.size());
    }

private:
    std::string path_;
    int fd_ = -1;
    std::vector<int> taken_;
};

}  // namespace fv
