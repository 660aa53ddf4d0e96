// What only Windows can be asked of the files: names of code-page-437 bytes
// (the report names of the day's text) in a path whose other names are UTF-8.
#include "platform/core/files.hpp"
#include "support/host.hpp"
#include "support/temp_profile.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace fv {
namespace {

TEST(Cp437Names, ANameThatIsNotUtf8NamesItsFileInCodePage437)
{
    TempFolder folder;
    const std::string tree = folder.path() + "Jos\xC3\xA9/";  // "José", in UTF-8
    std::filesystem::create_directories(HostPath(tree));
    {
        OutFile out(tree + "B01Sar\xB3");
        out.Write("report");
        out.Commit();
    }
    std::set<std::wstring> names;
    for (const auto& e : std::filesystem::directory_iterator(HostPath(tree)))
        names.insert(e.path().filename().wstring());
    EXPECT_EQ(names, std::set<std::wstring>{L"B01Sar\u2502"});
    InFile in(tree + "B01Sar\xB3");
    char bytes[16] = {};
    EXPECT_EQ(std::string(bytes, in.Read(bytes, sizeof bytes)), "report");
    EXPECT_TRUE(IsPlainFileName("B01Sar\xB3"));
}

}  // namespace
}  // namespace fv
