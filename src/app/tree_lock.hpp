#pragma once
// The lock of the folder tree. Every run takes it in the tree's base folder
// before it touches a file of the tree: the window, a second start, and each
// run without a window. The lock guards the files, so whatever a run's
// session or environment, two runs on one tree never both go on.
#include "app/support_files.hpp"
#include "state/folder_tree.hpp"

#include <string>

namespace fv {

inline constexpr const char* kInstanceLockName = kTreeLockFile;
inline constexpr int kInstanceLockWaitMs = 2000;

struct TreeLock {
    enum class State {
        Held,        // this run holds the tree until it ends
        HeldByAnother,
        Unlockable,  // no lock can be had in the tree: `problem` says why
    };
    State state = State::Unlockable;
    ProgramFolders folders;
    bool firstStart = false;  // this run made the base folder
    std::string problem;
};

// Makes what is missing of the folder tree, then takes the lock in its base
// folder, waiting at most waitMs for another run to let go of it.
TreeLock LockFolderTree(int waitMs);

}  // namespace fv
