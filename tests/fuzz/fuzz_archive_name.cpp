// The archive-name check on any text: a name it takes stays inside the
// Archive folder (a bare name, no separator, no "." or "..", at most 12
// characters, no blank or control byte).
#include "browser/archive/archive.hpp"
#include "fuzz_support.hpp"

#include <filesystem>

using namespace fv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string name(fuzz::AsText(data, size));
    // (An empty name passes the check, but the commands end on an empty
    // answer before they test it.)
    if (name.empty() || !ValidArchiveName(name))
        return 0;
    FV_FUZZ_CHECK(name.size() <= kMaxArchiveNameLength);
    FV_FUZZ_CHECK(name != "." && name != ".." && name[0] != '.');
    for (unsigned char c : name)
        FV_FUZZ_CHECK(c > 32 && c != '/' && c != '\\');
    std::filesystem::path p = std::filesystem::path(fuzz::Base()) / "Archive" / name;
    FV_FUZZ_CHECK(p.lexically_normal().parent_path() == std::filesystem::path(fuzz::Base() + "Archive"));
    return 0;
}
