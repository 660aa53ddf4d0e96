#include "platform/core/instance_door.hpp"

namespace fv {

// The running copy opens no door here yet: a second start finds none, and
// starts as it would beside a copy on a file system without sockets.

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
