// The user-ID setting of any bytes: the ID is always four characters, none
// of them a line end or 0x1A (it goes into the day's text and onto the "ID: "
// lines), taken from the first line: cut to four, or filled with "0" in
// front; "0000" for an empty first line or no setting.
#include "fuzz_support.hpp"
#include "state/folder_tree.hpp"
#include "state/user_id.hpp"

#include <filesystem>

using namespace fv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& base = fuzz::Base();
    const std::string_view bytes = fuzz::AsText(data, size);
    fuzz::WriteBytes(base + kUserIdFile, bytes);
    const std::string id = ReadUserId(base);
    FV_FUZZ_CHECK(id.size() == 4);
    FV_FUZZ_CHECK(id.find_first_of("\r\n\x1A") == std::string::npos);
    const std::vector<std::string> lines = fuzz::ModelLines(bytes);
    const std::string first = lines.empty() ? std::string() : lines[0].substr(0, 4);
    FV_FUZZ_CHECK(id == (first.empty() ? "0000" : std::string(4 - first.size(), '0') + first));

    std::filesystem::remove(base + kUserIdFile);
    FV_FUZZ_CHECK(ReadUserId(base) == "0000");
    return 0;
}
