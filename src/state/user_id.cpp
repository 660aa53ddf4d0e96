/*
 * Reads the ID line and fits it to four characters: "7" becomes "0007" and "12345" becomes "1234",
 * while a missing file leaves the text empty and yields "0000".
 */
#include "state/user_id.hpp"

#include "platform/core/files.hpp"
#include "platform/core/text_lines.hpp"
#include "state/folder_tree.hpp"

namespace fv {

std::string ReadUserId(const std::string& baseFolder)
{
    std::string path = CaselessPath(baseFolder, kUserIdFile);
    std::string id;
    if (FileExists(path)) {
        LineReader reader(path);
        reader.ReadLine(id);
    }
    if (id.empty())
        return "0000";
    if (id.size() > 4)
        id.resize(4);
    return std::string(4 - id.size(), '0') + id;
}

}  // namespace fv
