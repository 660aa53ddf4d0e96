/*
 * Points the temporary folder variables at a folder and puts them back on destruction, so nested
 * objects must end in reverse order.
 */
#include "support/host.hpp"

#include <cstdlib>

namespace fv {

TemporaryFolderAt::TemporaryFolderAt(const std::string& folder)
{
    for (const char* name : TemporaryFolderVariables()) {
        const char* value = std::getenv(name);
        // Copied before the change, which may overwrite getenv's text; had tells unset from empty.
        saved_.push_back({name, value != nullptr, value ? value : ""});
        SetEnvironmentValue(name, folder);
    }
}

TemporaryFolderAt::~TemporaryFolderAt()
{
    for (const Saved& saved : saved_) {
        if (saved.had)
            SetEnvironmentValue(saved.name, saved.value);
        else
            UnsetEnvironmentValue(saved.name);
    }
}

}  // namespace fv
