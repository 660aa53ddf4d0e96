/*
 * Composes the text of file failures; each way of making one ends in the private constructor,
 * which keeps the path apart from the message.
 */
#include "platform/core/errors.hpp"

#include <cstring>
#include <utility>

namespace fv {

// Wrapping the errno text in a string selects the overload that takes the system's own text.
FileError::FileError(const std::string& action, const std::string& path, int err)
    : FileError(action, path, std::string(std::strerror(err)))
{
}

FileError::FileError(const std::string& action, const std::string& path, const std::string& osText)
    : FileError("Cannot " + action + " file \"" + path + "\".\n" + osText, path)
{
}

FileError::FileError(std::string message, std::string path)
    : std::runtime_error(std::move(message)), path_(std::move(path))
{
}

FileError FileError::WithText(const std::string& path, const std::string& osText)
{
    return FileError("\"" + path + "\".\n" + osText, path);
}

FileError FileError::WithMessage(const std::string& message, const std::string& path)
{
    return FileError(message, path);
}

}  // namespace fv
