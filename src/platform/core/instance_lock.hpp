#pragma once
// The single-instance lock: a lock file named after the lock in the folder
// tree it guards (the base folder), held for the rest of the process (flock
// here, LockFileEx on its first byte on Windows). The lock guards the files,
// so it lives with them: every run on the tree finds the same lock, whatever
// its session or environment. The system releases it when the process ends,
// however it ends, so a lock left behind by a copy that died is simply free
// again.
#include <string>

namespace fv {

// The lock file's path: folder (ending with '/') + name.
std::string InstanceLockPath(const std::string& folder, const std::string& name);

// Tries to take the lock of `folder`, polling until timeoutMs have passed.
// True when it is held (and then held until the process ends); false when
// another process holds it. A lock file that cannot be made or locked there
// (a folder that is not there or not writable, something else standing at
// the lock's name) throws FileError with the system's reason.
bool AcquireInstanceLock(const std::string& folder, const std::string& name, int timeoutMs);

}  // namespace fv
