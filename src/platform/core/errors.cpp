#include "platform/core/errors.hpp"

#include <cstring>

namespace fv {

namespace {
std::string Describe(const std::string& action, const std::string& path, int err)
{
    return "Cannot " + action + " file \"" + path + "\".\n" + std::strerror(err);
}
}  // namespace

FileError::FileError(const std::string& action, const std::string& path, int err)
    : std::runtime_error(Describe(action, path, err)), path_(path)
{
}

FileError::FileError(const std::string& path, const std::string& osText, bool)
    : std::runtime_error("\"" + path + "\".\n" + osText), path_(path)
{
}

FileError::FileError(const std::string& message, const std::string& path)
    : std::runtime_error(message), path_(path)
{
}

}  // namespace fv
