#pragma once
// The single-instance lock: a lock file named after the lock in the user's
// runtime folder, held with flock for the rest of the process. The kernel
// releases it when the process ends, however it ends, so a lock left behind by
// a copy that died is simply free again.
#include <string>

namespace fv {

// The lock file's path for a lock name: $XDG_RUNTIME_DIR/<name>, else the
// temporary folder.
std::string InstanceLockPath(const std::string& name);

// Tries to take the lock, polling until timeoutMs have passed. True when it is
// held (and then held until the process ends).
bool AcquireInstanceLock(const std::string& name, int timeoutMs);

}  // namespace fv
