#pragma once
// The error that a failing file, stream or printer step throws. It carries the
// operating system's own text and the file it was about; the event guard of the
// window that started the work shows it in a message box.
#include <stdexcept>
#include <string>

namespace fv {

class FileError : public std::runtime_error {
public:
    // action: what was being done ("open", "create", "read", ...); err: errno.
    FileError(const std::string& action, const std::string& path, int err);
    // The same with the system's own text of the failure (where its errors
    // are not errno values).
    FileError(const std::string& action, const std::string& path, const std::string& osText);
    // A failure described by a text of its own (a library's error text).
    static FileError WithText(const std::string& path, const std::string& osText);
    // A failure whose whole message is already written (several failures told at once).
    static FileError WithMessage(const std::string& message, const std::string& path);

    const std::string& path() const { return path_; }

private:
    FileError(std::string message, std::string path);
    std::string path_;
};

}  // namespace fv
