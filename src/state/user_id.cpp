/*
 * Reads a user ID from the first line of a small text file and fits it to four characters, and
 * creates that file with a default when it is absent.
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
    // The cut above keeps this subtraction from wrapping round. "7" gives "0007", and "12345" has
    // become "1234" and gets no zeros.
    return std::string(4 - id.size(), '0') + id;
}

void MakeUserIdSetting(const std::string& baseFolder)
{
    const std::string path = CaselessPath(baseFolder, kUserIdFile);
    if (StampOf(path).exists)
        return;
    LineWriter out(path, OutFile::Replace::Atomically);
    out.WriteLine("0000");
    out.WriteLine("The line above is your four-character user ID: Furlview writes it into the day's reports, on "
                  "their \"ID: \" lines. Put the ID your data service gave you in its place.");
    out.Commit();
}

}  // namespace fv
