#include "platform/core/instance_lock.hpp"

#include "platform/core/errors.hpp"
#include "platform/core/wide_windows.hpp"

#include <windows.h>

#include <chrono>
#include <thread>

namespace fv {

std::string InstanceLockPath(const std::string& folder, const std::string& name)
{
    return folder + name;
}

bool AcquireInstanceLock(const std::string& folder, const std::string& name, int timeoutMs)
{
    const std::string path = InstanceLockPath(folder, name);
    const auto notAFile = [&path] {
        return FileError::WithMessage("Cannot make the lock file \"" + path + "\".\nSomething that is not a file " +
                                          "stands at its name.",
                                      path);
    };
    const std::wstring wide = WidePath(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
        throw notAFile();
    // The lock's file stays open for the rest of the process; the system
    // releases the lock when the process ends, however it ends.
    const HANDLE file = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw SystemFileError("make the lock", path, ::GetLastError());
    if (::GetFileType(file) != FILE_TYPE_DISK) {
        ::CloseHandle(file);
        throw notAFile();
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        OVERLAPPED first {};  // the lock is on the file's first byte
        if (::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &first))
            return true;  // the handle stays open: the lock is held until the process ends
        const DWORD err = ::GetLastError();
        if (err != ERROR_LOCK_VIOLATION && err != ERROR_IO_PENDING) {
            ::CloseHandle(file);
            throw SystemFileError("lock the", path, err);
        }
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::CloseHandle(file);
    return false;
}

}  // namespace fv
