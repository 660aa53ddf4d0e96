#include "app/tree_lock.hpp"

#include "platform/core/instance_lock.hpp"

#include <exception>

namespace fv {

TreeLock LockFolderTree(int waitMs)
{
    TreeLock lock;
    lock.folders = FoldersOfProfile();
    // Making the tree is safe while another run makes it too. A tree that
    // cannot be made whole may still hold the lock; start-up then tells
    // what is wrong with it.
    std::string treeProblem;
    try {
        lock.firstStart = MakeFolderTree(lock.folders.home, lock.folders.base).baseFolder;
    } catch (const std::exception& e) {
        treeProblem = e.what();
    }
    try {
        lock.state = AcquireInstanceLock(lock.folders.base, kInstanceLockName, waitMs)
                         ? TreeLock::State::Held
                         : TreeLock::State::HeldByAnother;
    } catch (const std::exception& e) {
        // What is wrong with the tree says more than the lock file's error.
        lock.problem = treeProblem.empty() ? e.what() : treeProblem;
    }
    return lock;
}

}  // namespace fv
