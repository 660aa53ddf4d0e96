#pragma once
// One read or write on an open file's descriptor, as the system does it
// (files_posix.cpp, files_windows.cpp): the reads and writes of InFile and
// OutFile are built on these, once for both systems.
#include <cstddef>

namespace fv {

// Reads up to n bytes: the count, 0 at the end of the file, -1 with errno set
// (a read cut short by a signal is tried again).
long long ReadSome(int fd, void* buffer, std::size_t n);
// Writes up to n bytes: the count, or -1 with errno set (a write that wrote
// nothing sets it too; one cut short by a signal is tried again).
long long WriteSome(int fd, const void* data, std::size_t n);

}  // namespace fv
