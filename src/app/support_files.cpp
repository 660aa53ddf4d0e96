#include "app/support_files.hpp"

#include "state/folder_tree.hpp"
#include "platform/core/files.hpp"
#include "platform/widgets/resources.hpp"
#include "platform/core/text_lines.hpp"

namespace fv {

void DeleteObsoleteFiles(const std::string& homeFolder)
{
    for (const char* name : {"Duskcrate.EXE", "QuillStub.EXE", "Larkpost.DLL"})
        DeleteIfExists(CaselessPath(homeFolder, name));
}

void WriteSupportTexts(const std::string& baseFolder)
{
    const std::pair<const char*, const char*> texts[] = {
        {"A", kHelpPageA}, {"X", kHelpPageX}, {"E", kHelpPageE}, {"B", kHelpPageB}, {"Z", kScheduleList}};
    for (const auto& [name, file] : texts)
        CopyEmbeddedText(name, CaselessPath(baseFolder, file));
}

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
