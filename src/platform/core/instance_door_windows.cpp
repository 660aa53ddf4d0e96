#include "platform/core/instance_door.hpp"

#include "platform/core/instance_lock.hpp"

#include <utility>

namespace fv {

// The running copy opens no door here yet: a second start finds none, and
// starts as it would beside a copy on a file system without sockets.

std::string InstanceDoorPath(const std::string& folder, const std::string& lockName)
{
    return InstanceLockPath(folder, lockName) + ".door";
}

DoorKnock::DoorKnock(DoorKnock&& other) noexcept : fd_(other.fd_), message_(std::move(other.message_))
{
    other.fd_ = -1;
}

DoorKnock& DoorKnock::operator=(DoorKnock&& other) noexcept
{
    std::swap(fd_, other.fd_);
    std::swap(message_, other.message_);
    return *this;
}

DoorKnock::~DoorKnock() = default;

DoorKnock::Message DoorKnock::ReadArrived()
{
    return Message::Refused;
}

void DoorKnock::Answer()
{
}

std::optional<InstanceDoor> InstanceDoor::Open(const std::string&, const std::string&)
{
    return std::nullopt;
}

InstanceDoor::InstanceDoor(InstanceDoor&& other) noexcept
    : fd_(other.fd_), folderFd_(other.folderFd_), name_(std::move(other.name_))
{
    other.fd_ = -1;
    other.folderFd_ = -1;
}

InstanceDoor::~InstanceDoor() = default;

std::optional<DoorKnock> InstanceDoor::Accept()
{
    return std::nullopt;
}

bool HandOverToRunningCopy(const std::string&, const std::string&, const std::string&, int)
{
    return false;
}

}  // namespace fv
