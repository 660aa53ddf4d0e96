// Faults of the machine and the user's folder while the real program runs
// (its windows offscreen): after each, a message where one is due, the program
// still running, and the day's text, the reports and the options either as
// before or as after, never half and never lost.
#include "faults/canonical_day.hpp"
#include "intake/report_files.hpp"
#include "platform/core/files.hpp"
#include "platform/core/text_lines.hpp"
#include "sampleday/sample_day.hpp"
#include "support/program_fixture.hpp"

#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fv {
namespace {

namespace fs = std::filesystem;

const std::string kOptions = "0000\r\nAXEB\r\nKY\r\nE5\r\n";

std::string FirstReportOfKind(char kind)
{
    for (const std::string& name : sampleday::ReportNamesOf({}))
        if (name[0] == kind)
            return name;
    return {};
}

// The first A report of the sample day.
const std::string& AReport()
{
    static const std::string name = FirstReportOfKind('A');
    return name;
}

// A tmpfs mounted over a folder for the length of a test, where the test may
// mount one (as root); otherwise mounted() is false.
class SmallDisk {
public:
    SmallDisk(const std::string& folder, const std::string& options) : folder_(folder)
    {
        mounted_ = ::geteuid() == 0 && ::mount("fvtest", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    bool MakeReadOnly()
    {
        return ::mount("fvtest", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    std::string folder_;
    bool mounted_ = false;
};

// The profile's folder tree with the day's text, an options file and the
// sample schedule; no race-data file, so the day lives only in its text.
void LayOutDay(TempProfile& profile)
{
    for (const char* folder : {"Data", "Exec", "Help", "Archive"})
        fs::create_directories(profile.Base(folder));
    profile.Write("QuillmarshData/Furlview/Furlview.TXT", CanonicalDay());
    profile.Write("QuillmarshData/Furlview/Exec/Furlview.OPT", kOptions);
}

struct FaultRow {
    const char* name;
    // Spoils something before the start; returns false when it cannot be
    // done here (the row is then skipped).
    std::function<bool(TempProfile&, std::unique_ptr<SmallDisk>&)> before;
    // Spoils something while the program runs.
    std::function<void(TempProfile&, StartedProgram&)> during;
    const char* startMessage;  // part of the message due at start, or null for none
    const char* closeMessage;  // part of the message due at close, or null for none
    bool listed;               // the day's reports are listed
    // Entries that may stay behind in the base folder ("*reports*": the report
    // files, "*areport*": the first A report's).
    std::vector<std::string> leftOver;
};

void PrintTo(const FaultRow& row, std::ostream* os) { *os << row.name; }

bool Contains(const std::vector<std::string>& texts, const char* part)
{
    for (const std::string& t : texts)
        if (t.find(part) != std::string::npos)
            return true;
    return false;
}

class FaultTable : public ::testing::TestWithParam<FaultRow> {};

TEST_P(FaultTable, TheProgramGoesOnAndLosesNothing)
{
    const FaultRow& row = GetParam();
    TempProfile profile(false);
    std::unique_ptr<SmallDisk> disk;
    LayOutDay(profile);
    if (row.before && !row.before(profile, disk))
        GTEST_SKIP() << "cannot be set up here";
    {
        StartedProgram program;
        if (row.startMessage) {
            EXPECT_TRUE(Contains(program.messages.texts, row.startMessage))
                << (program.messages.texts.empty() ? "no message" : program.messages.texts[0]);
        } else {
            EXPECT_TRUE(program.messages.texts.empty()) << program.messages.texts[0];
        }
        EXPECT_EQ(program.list().itemCount() > 0, row.listed);
        program.form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(program.form));
        if (row.during)
            row.during(profile, program);
        std::size_t atStart = program.messages.texts.size();
        EXPECT_TRUE(program.form->isVisible());  // still running
        program.form->close();
        std::vector<std::string> atClose(program.messages.texts.begin() + atStart, program.messages.texts.end());
        if (row.closeMessage)
            EXPECT_TRUE(Contains(atClose, row.closeMessage)) << (atClose.empty() ? "no message" : atClose[0]);
        else
            EXPECT_TRUE(atClose.empty()) << atClose[0];
        for (const std::string& text : program.messages.texts)  // the user's files, never a temporary one
            EXPECT_EQ(text.find(TemporaryNameFor("")), std::string::npos) << text;
        program.form = nullptr;
    }
    // The day's text and the options whole; no report file and no temporary
    // file left but those the row allows.
    EXPECT_EQ(profile.Read("QuillmarshData/Furlview/Furlview.TXT"), CanonicalDay());
    std::string options = profile.Read("QuillmarshData/Furlview/Exec/Furlview.OPT");
    bool noExec = !fs::exists(profile.Base("Exec"));
    EXPECT_TRUE(options == kOptions || options == "0000\r\nAXEB\r\nKYG\r\nE5\r\n" || (noExec && options.empty()))
        << options;
    std::set<std::string> allowed = {"Furlview.TXT", "SimoDump.Lst", "Data", "Exec", "Help", "Archive"};
    for (const std::string& left : row.leftOver) {
        if (left == "*areport*") {
            allowed.insert(AReport());
            continue;
        }
        if (left != "*reports*") {
            allowed.insert(left);
            continue;
        }
        for (const std::string& n : sampleday::ReportNamesOf({}))
            allowed.insert({n, TwinName(n)});
    }
    for (const auto& entry : fs::directory_iterator(profile.base()))
        EXPECT_TRUE(allowed.count(entry.path().filename().string())) << entry.path();
    for (const auto& entry : fs::recursive_directory_iterator(profile.base()))
        EXPECT_EQ(entry.path().string().find(TemporaryNameFor("")), std::string::npos) << entry.path();
}

bool RemoveFolder(TempProfile& profile, const char* folder)
{
    fs::remove_all(profile.Base(folder));
    return true;
}

// The profile on a disk of its own, made read-only or nearly full.
bool OnOwnDisk(TempProfile& profile, std::unique_ptr<SmallDisk>& disk, const std::string& options)
{
    disk = std::make_unique<SmallDisk>(profile.path(), options);
    if (!disk->mounted())
        return false;
    LayOutDay(profile);
    return true;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FaultTable,
    ::testing::Values(
        FaultRow{"NoExecFolder", [](TempProfile& p, auto&) { return RemoveFolder(p, "Exec"); }, nullptr,
                 "Furlview.OPT", "Furlview.OPT", false, {}},
        FaultRow{"NoHelpFolder", [](TempProfile& p, auto&) { return RemoveFolder(p, "Help"); }, nullptr,
                 "Help", nullptr, false, {}},
        FaultRow{"NoDataFolder", [](TempProfile& p, auto&) { return RemoveFolder(p, "Data"); }, nullptr, nullptr,
                 nullptr, true, {}},
        FaultRow{"NoArchiveFolder", [](TempProfile& p, auto&) { return RemoveFolder(p, "Archive"); }, nullptr,
                 nullptr, nullptr, true, {}},
        FaultRow{"ReadOnlyProfile",
                 [](TempProfile& p, std::unique_ptr<SmallDisk>& disk) {
                     return OnOwnDisk(p, disk, "size=8m") && disk->MakeReadOnly();
                 },
                 nullptr, "Read-only", "Read-only", false, {}},
        // Room for the day's text and its reports, but not for the new day's
        // text that the merge writes beside the old one.
        FaultRow{"FullDisk",
                 [](TempProfile& p, std::unique_ptr<SmallDisk>& disk) {
                     std::size_t reports = sampleday::ReportNamesOf({}).size();
                     std::size_t room = CanonicalDay().size() * 3 + 2 * reports * 4096 + 256 * 1024;
                     return OnOwnDisk(p, disk, "size=" + std::to_string(room / 1024) + "k");
                 },
                 nullptr, nullptr, "Furlview.TXT", true,
                 // Nothing is lost: the report files stay when the day's text cannot be rebuilt.
                 {"*reports*"}},
        // Where no disk of its own can be mounted: the new day's text goes
        // to a device that is always full.
        FaultRow{"FullDeviceAtShutDown", nullptr,
                 [](TempProfile& p, StartedProgram&) {
                     fs::create_symlink("/dev/full", TemporaryNameFor(p.Base("Furlview.TXT")));
                 },
                 nullptr, "Furlview.TXT", true, {"*reports*"}},
        // Left by a job that was killed while composing: gone at the start.
        FaultRow{"PrintFilesOfAKilledJob",
                 [](TempProfile& p, auto&) {
                     p.Write("QuillmarshData/Furlview/Furlview.PRN", std::string(100000, 'P'));
                     p.Write("QuillmarshData/Furlview/Furlview.PCL", std::string(100000, 'C'));
                     return true;
                 },
                 nullptr, nullptr, nullptr, true, {}},
        // An archive load that cannot be completed (no schedule list) leaves
        // the day as it was, and the close rebuilds it whole.
        FaultRow{"ArchiveLoadWithoutScheduleList", nullptr,
                 [](TempProfile& p, StartedProgram& program) {
                     SetNextTextAnswer("KEEP");
                     program.Trigger("FileMenuSave");
                     fs::remove(p.Base("SimoDump.Lst"));
                     SetNextTextAnswer("KEEP");
                     program.Trigger("FileMenuLoad");
                     EXPECT_TRUE(Contains(program.messages.texts, "SimoDump.Lst"));
                 },
                 nullptr, nullptr, true, {}},
        FaultRow{"ReportFileDeletedWhileRunning", nullptr,
                 [](TempProfile& p, StartedProgram& program) {
                     fs::remove(p.Base(AReport()));
                     program.form->ShowInViewer(AReport());  // a missing file leaves the viewer
                 },
                 nullptr, nullptr, true, {}},
        FaultRow{"ReportFileReplacedByAFolderWhileRunning", nullptr,
                 [](TempProfile& p, StartedProgram& program) {
                     fs::remove(p.Base(AReport()));
                     fs::create_directories(p.Base(AReport()) + "/inside");
                     // (the folder stays: nobody can delete it)
                     program.form->ShowInViewer(AReport());
                 },
                 nullptr, nullptr, true, {"*areport*"}}),
    [](const ::testing::TestParamInfo<FaultRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fv
