/*
 * Derives the door's path from the lock's, and moves doors and knocks so that a descriptor never
 * has two owners.
 */
#include "platform/core/instance_door.hpp"

#include "platform/core/instance_lock.hpp"

#include <utility>

namespace fv {

std::string InstanceDoorPath(const std::string& folder, const std::string& lockName)
{
    return InstanceLockPath(folder, lockName) + kInstanceDoorSuffix;
}

DoorKnock::DoorKnock(DoorKnock&& other) noexcept : fd_(other.fd_), message_(std::move(other.message_))
{
    other.fd_ = -1;
}

DoorKnock& DoorKnock::operator=(DoorKnock&& other) noexcept
{
    // The old connection is not closed here: it passes to other, together with its partly read
    // message.
    std::swap(fd_, other.fd_);
    std::swap(message_, other.message_);
    return *this;
}

InstanceDoor::InstanceDoor(InstanceDoor&& other) noexcept
    : fd_(other.fd_), folderFd_(other.folderFd_), name_(std::move(other.name_))
{
    other.fd_ = -1;
    other.folderFd_ = -1;
}

}  // namespace fv
