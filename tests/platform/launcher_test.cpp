// The desktop launcher: which program it starts, and the application's icon
// for an installed one (a bin folder beside share/applications holding the
// application's desktop entry, under any prefix).
#include "platform/core/launcher.hpp"
#include "product.hpp"
#include "support/case_names.hpp"
#include "support/temp_profile.hpp"

#include <gtest/gtest.h>

#include <string>

namespace fv {
namespace {

// Relative on purpose, so that a prefix such as "usr/" can be put in front. It has to stay above
// kInstalledCases, which is built from it: objects of one source file are initialized in the order
// they are defined.
const std::string kEntry = std::string("share/applications/") + kApplicationId + ".desktop";

struct InstalledCase {
    const char* what;
    std::string program;  // under the test's folder
    std::string entry;    // the desktop entry made there ("" : none)
    bool installed;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing case by its description.
void PrintTo(const InstalledCase& c, std::ostream* os)
{
    *os << c.what;
}

// For usr/bin/furlview the entry that counts is usr/share/applications/ plus the application's id.
// The false rows each break one condition: no entry, an entry of another name, or a program folder
// not called bin although the entry is in place.
const InstalledCase kInstalledCases[] = {
    {"installed under a prefix", "usr/bin/furlview", "usr/" + kEntry, true},
    {"installed under another prefix", "opt/fv/bin/furlview", "opt/fv/" + kEntry, true},
    {"a bin folder without the entry", "usr/bin/furlview", "", false},
    {"another application's entry", "usr/bin/furlview", "usr/share/applications/org.other.App.desktop", false},
    {"the entry beside a folder not named bin", "usr/libexec/furlview", "usr/" + kEntry, false},
    {"the profile's program file", "QuillmarshData/Furlview/Exec/Furlview.EXE", "QuillmarshData/Furlview/" + kEntry,
     false},
};

class InstalledProgram : public ::testing::TestWithParam<InstalledCase> {};

TEST_P(InstalledProgram, IsToldByTheDesktopEntryBesideItsBinFolder)
{
    const InstalledCase& c = GetParam();
    TempFolder folder;
    const std::string program = folder.Write(c.program, "program");
    if (!c.entry.empty())
        folder.Write(c.entry, "[Desktop Entry]\n");
    EXPECT_EQ(IsInstalledProgram(program), c.installed);
    // An installed program is its own target; otherwise the second path comes back unchanged. The
    // test never creates that second path, so the choice rests on the first one alone.
    EXPECT_EQ(LauncherTarget(program, "/profile/Exec/Furlview.EXE"), c.installed ? program : "/profile/Exec/Furlview.EXE");
}

INSTANTIATE_TEST_SUITE_P(Cases, InstalledProgram, ::testing::ValuesIn(kInstalledCases),
                         [](const auto& info) { return CaseName(info.param.what); });

TEST(Launcher, AnInstalledTargetGetsTheApplicationsIconAndAProfileCopyNone)
{
    TempProfile profile;
    const std::string installed = profile.Write("usr/bin/furlview", "program");
    profile.Write("usr/" + kEntry, "[Desktop Entry]\n");

    MakeDesktopShortcut(installed, "Quillmarsh FURLVIEW");
    // The whole file is compared, so the order of the keys and the final newline count too.
    // profile.path() has to end in a slash for the Path line to match.
    EXPECT_EQ(profile.Read("Desktop/Quillmarsh FURLVIEW.desktop"),
              "[Desktop Entry]\nType=Application\nVersion=1.0\nName=Quillmarsh FURLVIEW\n"
              "Exec=\"" + installed + "\"\nPath=" + profile.path() + "usr/bin/\nTerminal=false\n"
              "Icon=" + kApplicationId + "\n");

    // The same shortcut name is used again, so this call has to replace the first file: an Icon
    // line left over from it would fail the last check.
    MakeDesktopShortcut(profile.Base("Exec/Furlview.EXE"), "Quillmarsh FURLVIEW");
    const std::string copy = profile.Read("Desktop/Quillmarsh FURLVIEW.desktop");
    EXPECT_NE(copy.find("Exec=\"" + profile.Base("Exec/Furlview.EXE") + "\"\n"), std::string::npos);
    EXPECT_EQ(copy.find("Icon="), std::string::npos);
}

}  // namespace
}  // namespace fv
