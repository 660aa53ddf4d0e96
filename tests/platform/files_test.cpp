#include "platform/core/errors.hpp"
#include "platform/core/files.hpp"
#include "support/temp_profile.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace fv {
namespace {

TEST(CaselessNames, FindExistingEntriesWhateverTheirCase)
{
    TempFolder folder;
    folder.Write("Help/A-Report.HLP", "a");
    folder.Write("SimoDump.LST", "s");
    const std::string base = folder.path();
    struct Case {
        const char* asked;
        std::string found;
    } cases[] = {
        {"SimoDump.Lst", base + "SimoDump.LST"},        // an existing file keeps its spelling
        {"simodump.lst", base + "SimoDump.LST"},
        {"help/a-report.hlp", base + "Help/A-Report.HLP"},
        {"HELP/New.TXT", base + "Help/New.TXT"},        // a new file gets the name as written
        {"Missing/Deeper/x.txt", base + "Missing/Deeper/x.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaselessPath(base, c.asked), c.found) << c.asked;

    // An exact match wins over one that differs only in case.
    folder.Write("simodump.lst", "t");
    EXPECT_EQ(CaselessPath(base, "simodump.lst"), base + "simodump.lst");
}

TEST(FileSteps, DeleteAndRenameReportFailuresWithTheFileName)
{
    TempFolder folder;
    DeleteIfExists(folder.path() + "absent.txt");  // an ordinary absence is no error
    std::string path = folder.Write("here.txt", "x");
    DeleteIfExists(path);
    EXPECT_FALSE(folder.Exists("here.txt"));
    try {
        DeleteFile(folder.path() + "absent.txt");
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("absent.txt"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("No such file"), std::string::npos);
    }
    EXPECT_THROW(InFile(folder.path() + "absent.txt"), FileError);
    EXPECT_THROW(OutFile(folder.path() + "no/such/folder.txt"), FileError);
}

}  // namespace
}  // namespace fv
