#include "app/support_files.hpp"

#include "state/folder_tree.hpp"
#include "state/report_kinds.hpp"
#include "platform/core/files.hpp"
#include "platform/widgets/resources.hpp"

namespace fv {

void DeleteObsoleteFiles(const std::string& homeFolder)
{
    for (const char* name : {"Duskcrate.EXE", "QuillStub.EXE", "Larkpost.DLL"})
        DeleteIfExists(CaselessPath(homeFolder, name));
}

void WriteSupportTexts(const std::string& baseFolder)
{
    // Each kind's help page from the text named by its letter, then the
    // sample schedule from "Z".
    for (const ReportKind& kind : kReportKinds)
        CopyEmbeddedText(std::string(1, kind.letter), CaselessPath(baseFolder, kind.helpPage));
    CopyEmbeddedText("Z", CaselessPath(baseFolder, kScheduleList));
}

}  // namespace fv
